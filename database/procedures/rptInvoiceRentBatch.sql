-- procedure: rptInvoiceRentBatch
-- param: DateFrom datetime in
-- The rent invoices of the month that begins on DateFrom, one row per stored rent, with the
-- columns the rent run lists and those an invoice prints.
SELECT [Rents].[ID], [Rents].[RentNum] AS [InvNum], [Rents].[RentDate] AS [InvDate], [Rents].[DueDate],
       [Rents].[Amount], [Rents].[Comment], [Rents].[Printed], [Who].[TenantNumber], [Who].[FirstName],
       [Who].[LastName], [Who].[UnitNumber], [Who].[Name],
       [Rents].[RentNum], [PaymentType].[Name] AS [PayType], [Rents].[RentDate], [Who].[Phone1],
       [Who].[UStreet1], [Who].[UStreet2], [Who].[UCity], [Who].[UProvince], [Who].[UPostalCode],
       [Who].[Street1], [Who].[Street2], [Who].[City], [Who].[Province], [Who].[PostalCode]
FROM [Rents]
INNER JOIN [DocumentTenancy] [Who] ON [Who].[Tenant_ID] = [Rents].[Tenant_ID] AND [Who].[Unit_ID] = [Rents].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Rents].[PaymentType_ID]
WHERE SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 7) = SUBSTR(CAST(:DateFrom AS VARCHAR(30)), 1, 7)
ORDER BY [Who].[TenantNumber] COLLATE NOCASE, [Who].[TenantNumber] COLLATE BINARY, [Rents].[RentNum] COLLATE NOCASE, [Rents].[RentNum] COLLATE BINARY;
