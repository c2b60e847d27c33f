-- procedure: sprArrearsProp
-- Every rent and charge still owed, by property and unit, then oldest first.
-- The keys are made from the documents' own copies of their tenancy's names, kept for this order.
-- The result carries what it sorts on: SQLite reads the first rows from the owed documents'
-- indexes only then.
SELECT [TentID], [TenantNumber], [LastName], [FirstName], [Phone1], [Status], [Name], [UnitNumber], [Invoice], [InvDate],
       [DueDate], [Amount], [AmtOutstanding], [Rent], [Charge],
       [KeyPropName], [BytePropName], [KeyUnitNumber], [ByteUnitNumber], [KeyInvoice], [ByteInvoice], [Doc_ID]
FROM [ArrearsListRows]
ORDER BY [KeyPropName] NULLS FIRST, [BytePropName], [KeyUnitNumber] NULLS FIRST, [ByteUnitNumber], [InvDate] NULLS FIRST,
         [KeyInvoice], [ByteInvoice], [Doc_ID];
