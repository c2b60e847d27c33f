-- procedure: sprPaymentInvoicesChanges
-- param: TID int in
-- param: UID int in
-- Every rent and charge of a tenancy, paid or not, with what it still owes, oldest due
-- first: a saved payment's allocation is re-divided over the documents it paid.
SELECT [ChaInv], [RentInv], [Invoice], [Amount], [AmtOutstanding], [DueDate], [Comment]
FROM [DocumentsOwed]
WHERE [Tenant_ID] = :TID AND [Unit_ID] = :UID
ORDER BY [DueDate] NULLS FIRST, [Invoice] COLLATE NOCASE, [Invoice] COLLATE BINARY;
