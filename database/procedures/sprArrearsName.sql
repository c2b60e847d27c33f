-- procedure: sprArrearsName
-- Every rent and charge still owed, by tenant name, then oldest first.
-- The names are the documents' own copies of their tenancy's, kept for this order.
-- The result carries what it sorts on: SQLite reads the first rows from the owed documents'
-- indexes only then.
SELECT [TentID], [TenantNumber], [LastName], [FirstName], [Phone1], [Status], [Name], [UnitNumber], [Invoice], [InvDate],
       [DueDate], [Amount], [AmtOutstanding], [Rent], [Charge],
       [SortLastName], [SortFirstName], [SortTenantNumber], [Doc_ID]
FROM [ArrearsListRows]
ORDER BY [SortLastName] COLLATE NOCASE NULLS FIRST, [SortFirstName] COLLATE NOCASE NULLS FIRST,
         [SortTenantNumber] COLLATE NOCASE NULLS FIRST, [InvDate] NULLS FIRST, [Invoice], [Doc_ID];
