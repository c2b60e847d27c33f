-- procedure: sprPaymentInvoices
-- param: TID int in
-- param: UID int in
-- A tenancy's rents and charges that still owe money, oldest due first.
SELECT [ChaInv], [RentInv], [Invoice], [Amount], [AmtOutstanding], [DueDate], [Comment]
FROM [DocumentsOwed]
WHERE [Tenant_ID] = :TID AND [Unit_ID] = :UID AND [Paid] = 0 AND [AmtOutstanding] > 0
ORDER BY [DueDate] NULLS FIRST, [Invoice] COLLATE NOCASE, [Invoice] COLLATE BINARY;
