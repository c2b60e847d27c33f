-- procedure: rptReceiptPrepayment
-- param: PPID int in
-- A prepayment with its tenant, addressee and unit.
SELECT [Prepayments].[Tenant_ID], [Prepayments].[Unit_ID], [Prepayments].[Amount], [Prepayments].[PrePayNumber],
       [Prepayments].[PrePayDate], [PaymentType].[Code], [Prepayments].[Payor], [Who].[FirstName], [Who].[LastName],
       [Prepayments].[Comment], [Who].[TenantNumber],
       [Who].[AStreet1] AS [Street1], [Who].[AStreet2] AS [Street2], [Who].[ACity] AS [City],
       [Who].[AProvince] AS [Province], [Who].[APostalCode] AS [PostalCode], [Who].[Name], [Who].[UnitNumber]
FROM [Prepayments]
INNER JOIN [DocumentTenancy] [Who] ON [Who].[Tenant_ID] = [Prepayments].[Tenant_ID] AND [Who].[Unit_ID] = [Prepayments].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Prepayments].[PaymentType_ID]
WHERE [Prepayments].[ID] = :PPID;
