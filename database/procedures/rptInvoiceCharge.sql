-- procedure: rptInvoiceCharge
-- param: CID int in
-- One charge with its tenant, the mailing address, the property's address and the unit.
SELECT [Charges].[ChargeNum], [ChargeType].[Name] AS [ChType], [Charges].[Amount], [Charges].[ChargeDate],
       [Charges].[DueDate], [Charges].[Comment], [Who].[TenantNumber], [Who].[FirstName], [Who].[LastName], [Who].[Phone1],
       [Who].[Street1], [Who].[Street2], [Who].[City], [Who].[Province], [Who].[PostalCode],
       [Who].[PStreet1], [Who].[PStreet2], [Who].[PCity], [Who].[PProvince], [Who].[PPostalCode],
       [Who].[Name], [Who].[UnitNumber]
FROM [Charges]
INNER JOIN [DocumentTenancy] [Who] ON [Who].[Tenant_ID] = [Charges].[Tenant_ID] AND [Who].[Unit_ID] = [Charges].[Unit_ID]
LEFT OUTER JOIN [ChargeType] ON [ChargeType].[ID] = [Charges].[ChargeType_ID]
WHERE [Charges].[ID] = :CID;
