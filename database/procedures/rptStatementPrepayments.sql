-- procedure: rptStatementPrepayments
-- param: TID int in
-- param: START datetime in
-- param: END datetime in
-- One tenant's prepayments dated from START to END, oldest first.
SELECT [PrePayNumber], [PrePayDate], [Amount], [Comment]
FROM [Prepayments]
WHERE [Tenant_ID] = :TID AND [PrePayDate] >= :START AND [PrePayDate] <= :END
ORDER BY [PrePayDate], [PrePayNumber] COLLATE NOCASE, [PrePayNumber] COLLATE BINARY;
