-- procedure: sprExportCreditNotesUGL
-- The credit notes not yet written into an accounting batch, with the revenue accounts of the unit, by date and number.
SELECT [Docs].[ID], [Docs].[Tenant_ID], [Docs].[Unit_ID], [Docs].[APBatch_ID], [Tenant].[TenantNumber],
       [Contact].[FirstName], [Contact].[LastName], [Contact].[Phone1],
       [Docs].[CreditNumber], [Docs].[APDocNum], [Docs].[Amount], [Docs].[CreditDate], [Docs].[Comment],
       [Property].[Name], [Unit].[UnitNumber],
       [Unit].[AccRent], [Unit].[AccMaint], [Unit].[AccBadDebt], [Unit].[AccMisc], [Unit].[AccOther1], [Unit].[AccOther2]
FROM [CreditNotes] [Docs]
INNER JOIN [Tenant] ON [Tenant].[ID] = [Docs].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [Docs].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[ID] = (SELECT MAX([Latest].[ID]) FROM [TenantUnit] [Latest]
    WHERE [Latest].[Tenant_ID] = [Docs].[Tenant_ID] AND [Latest].[Unit_ID] = [Docs].[Unit_ID])
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Docs].[APBatch_ID] = 0
ORDER BY [Docs].[CreditDate], [Docs].[CreditNumber];
