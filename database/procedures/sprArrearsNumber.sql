-- procedure: sprArrearsNumber
-- Every rent and charge still owed, by tenant number, then oldest first.
-- The names are the documents' own copies of their tenancy's, kept for this order.
-- The result carries what it sorts on: SQLite reads the first rows from the owed documents'
-- indexes only then.
SELECT [TentID], [TenantNumber], [LastName], [FirstName], [Phone1], [Status], [Name], [UnitNumber], [Invoice], [InvDate],
       [DueDate], [Amount], [AmtOutstanding], [Rent], [Charge],
       [SortTenantNumber], [Doc_ID]
FROM [ArrearsListRows]
ORDER BY [SortTenantNumber] COLLATE NOCASE NULLS FIRST, [InvDate] NULLS FIRST, [Invoice], [Doc_ID];
