-- procedure: rptCreditNote
-- param: CNID int in
-- One credit note with its tenant, the unit's and the mailing address, and the unit.
SELECT [CreditNotes].[CreditNumber], [CreditNotes].[Amount], [CreditNotes].[CreditDate], [CreditNotes].[Comment],
       [Who].[TenantNumber], [Who].[FirstName], [Who].[LastName], [Who].[Phone1],
       [Who].[UStreet1], [Who].[UStreet2], [Who].[UCity], [Who].[UProvince], [Who].[UPostalCode],
       [Who].[Street1], [Who].[Street2], [Who].[City], [Who].[Province], [Who].[PostalCode], [Who].[Name], [Who].[UnitNumber]
FROM [CreditNotes]
INNER JOIN [DocumentTenancy] [Who] ON [Who].[Tenant_ID] = [CreditNotes].[Tenant_ID] AND [Who].[Unit_ID] = [CreditNotes].[Unit_ID]
WHERE [CreditNotes].[ID] = :CNID;
