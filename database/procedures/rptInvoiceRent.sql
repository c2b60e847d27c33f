-- procedure: rptInvoiceRent
-- param: RID int in
-- One rent with its tenant, the unit's and the mailing address, and the unit.
SELECT [Rents].[RentNum], [PaymentType].[Name] AS [PayType], [Rents].[Amount], [Rents].[RentDate], [Rents].[Comment],
       [Who].[TenantNumber], [Who].[FirstName], [Who].[LastName], [Who].[Phone1],
       [Who].[UStreet1], [Who].[UStreet2], [Who].[UCity], [Who].[UProvince], [Who].[UPostalCode],
       [Who].[Street1], [Who].[Street2], [Who].[City], [Who].[Province], [Who].[PostalCode], [Who].[Name], [Who].[UnitNumber]
FROM [Rents]
INNER JOIN [DocumentTenancy] [Who] ON [Who].[Tenant_ID] = [Rents].[Tenant_ID] AND [Who].[Unit_ID] = [Rents].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Rents].[PaymentType_ID]
WHERE [Rents].[ID] = :RID;
