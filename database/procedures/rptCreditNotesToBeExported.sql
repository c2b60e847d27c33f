-- procedure: rptCreditNotesToBeExported
-- The creditnotes not yet written into an accounting batch, by date and number.
SELECT [CreditNotes].[CreditNumber], [People].[TenantNumber], [CreditNotes].[CreditDate], [CreditNotes].[Amount], [People].[FirstName], [People].[LastName]
FROM [CreditNotes]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [CreditNotes].[Tenant_ID] AND [People].[Unit_ID] = [CreditNotes].[Unit_ID]
WHERE [CreditNotes].[APBatch_ID] = 0
ORDER BY [CreditNotes].[CreditDate] NULLS FIRST, [CreditNotes].[CreditNumber] COLLATE NOCASE, [CreditNotes].[CreditNumber] COLLATE BINARY;
