-- procedure: rptReceiptPrepayment
-- param: PPID int in
-- A prepayment with its tenant, the tenant's mailing address and the unit.
SELECT [Prepayments].[Tenant_ID], [Prepayments].[Unit_ID], [Prepayments].[Amount], [Prepayments].[PrePayNumber],
       [Prepayments].[PrePayDate], [PaymentType].[Code], [Prepayments].[Payor], [Who].[FirstName], [Who].[LastName],
       [Prepayments].[Comment], [Who].[TenantNumber],
       [Who].[Street1], [Who].[Street2], [Who].[City], [Who].[Province], [Who].[PostalCode], [Who].[Name], [Who].[UnitNumber]
FROM [Prepayments]
INNER JOIN [DocumentTenancy] [Who] ON [Who].[Tenant_ID] = [Prepayments].[Tenant_ID] AND [Who].[Unit_ID] = [Prepayments].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Prepayments].[PaymentType_ID]
WHERE [Prepayments].[ID] = :PPID;
