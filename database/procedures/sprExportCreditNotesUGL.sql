-- procedure: sprExportCreditNotesUGL
-- The credit notes not yet written into an accounting batch, with the revenue accounts of the unit, by date and number.
SELECT [Docs].[ID], [Docs].[Tenant_ID], [Docs].[Unit_ID], [Docs].[APBatch_ID], [T].[TenantNumber], [T].[FirstName],
       [T].[LastName], [T].[Phone1], [Docs].[CreditNumber], [Docs].[APDocNum], [Docs].[Amount], [Docs].[CreditDate], [Docs].[Comment], [T].[Name], [T].[UnitNumber],
       [T].[UnitAccRent] AS [AccRent], [T].[UnitAccMaint] AS [AccMaint], [T].[UnitAccBadDebt] AS [AccBadDebt],
       [T].[UnitAccMisc] AS [AccMisc], [T].[UnitAccOther1] AS [AccOther1], [T].[UnitAccOther2] AS [AccOther2]
FROM [CreditNotes] [Docs]
INNER JOIN [ExportTenancy] [T] ON [T].[Tenant_ID] = [Docs].[Tenant_ID] AND [T].[Unit_ID] = [Docs].[Unit_ID]
WHERE [Docs].[APBatch_ID] = 0
ORDER BY [Docs].[CreditDate] NULLS FIRST, [Docs].[CreditNumber] COLLATE NOCASE, [Docs].[CreditNumber] COLLATE BINARY;
