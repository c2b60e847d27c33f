-- procedure: sprExportRents
-- param: PTID int in
-- The rents not yet written into an accounting batch, with the revenue accounts of the property, by date and number.
-- Every document not yet in a batch is offered; the opening-balance type is taken for the call's
-- contract and filters nothing, so no document is kept from the ledger.
SELECT [Docs].[ID], [Docs].[Tenant_ID], [Docs].[Unit_ID], [Docs].[APBatch_ID], [Tenant].[TenantNumber],
       [Contact].[FirstName], [Contact].[LastName], [Contact].[Phone1],
       [Docs].[RentNum], [Docs].[Amount], [PaymentType].[Code] AS [Code], [Docs].[RentDate], [Docs].[Comment],
       [Property].[Name], [Unit].[UnitNumber],
       [Property].[AccRent], [Property].[AccMaint], [Property].[AccBadDebt], [Property].[AccMisc], [Property].[AccOther1], [Property].[AccOther2]
FROM [Rents] [Docs]
INNER JOIN [Tenant] ON [Tenant].[ID] = [Docs].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [Docs].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[ID] = (SELECT MAX([Latest].[ID]) FROM [TenantUnit] [Latest]
    WHERE [Latest].[Tenant_ID] = [Docs].[Tenant_ID] AND [Latest].[Unit_ID] = [Docs].[Unit_ID])
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Docs].[PaymentType_ID]
WHERE [Docs].[APBatch_ID] = 0
ORDER BY [Docs].[RentDate], [Docs].[RentNum];
