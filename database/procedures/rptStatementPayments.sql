-- procedure: rptStatementPayments
-- param: TID int in
-- param: START datetime in
-- param: END datetime in
-- One tenant's receipts (payments that spend no prepayment or credit note) dated from START to END, oldest first.
SELECT [PaymentNum], [PayDate], [Amount], [Comment]
FROM [Payments]
WHERE [Tenant_ID] = :TID AND [PayDate] >= :START AND [PayDate] <= :END AND [Prepayments_ID] = 0 AND [CreditNotes_ID] = 0
ORDER BY [PayDate], [PaymentNum] COLLATE NOCASE, [PaymentNum] COLLATE BINARY;
