-- procedure: sprArrearsInvoice
-- Every rent and charge still owed, oldest first.
-- The result carries what it sorts on: SQLite reads the first rows from the owed documents'
-- indexes only then.
SELECT [TentID], [TenantNumber], [LastName], [FirstName], [Phone1], [Status], [Name], [UnitNumber], [Invoice], [InvDate],
       [DueDate], [Amount], [AmtOutstanding], [Rent], [Charge],
       [KeyInvoice], [ByteInvoice], [Doc_ID]
FROM [ArrearsListRows]
ORDER BY [InvDate] NULLS FIRST, [KeyInvoice], [ByteInvoice], [Doc_ID];
