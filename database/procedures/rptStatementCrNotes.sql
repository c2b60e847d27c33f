-- procedure: rptStatementCrNotes
-- param: TID int in
-- param: START datetime in
-- param: END datetime in
-- One tenant's credit notes dated from START to END, oldest first.
SELECT [CreditNumber], [CreditDate], [Amount], [Comment]
FROM [CreditNotes]
WHERE [Tenant_ID] = :TID AND [CreditDate] >= :START AND [CreditDate] <= :END
ORDER BY [CreditDate], [CreditNumber] COLLATE NOCASE, [CreditNumber] COLLATE BINARY;
