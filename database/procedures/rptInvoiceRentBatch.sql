-- procedure: rptInvoiceRentBatch
-- param: DateFrom datetime in
-- The rent invoices of the month that begins on DateFrom, one row per stored rent.
SELECT [Rents].[ID], [Rents].[RentNum] AS [InvNum], [Rents].[RentDate] AS [InvDate], [Rents].[DueDate],
       [Rents].[Amount], [Rents].[Comment], [Rents].[Printed], [People].[TenantNumber], [People].[FirstName],
       [People].[LastName], [People].[UnitNumber], [People].[PropName] AS [Name]
FROM [Rents]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Rents].[Tenant_ID] AND [People].[Unit_ID] = [Rents].[Unit_ID]
WHERE SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 7) = SUBSTR(CAST(:DateFrom AS VARCHAR(30)), 1, 7)
ORDER BY [People].[TenantNumber], [Rents].[RentNum];
