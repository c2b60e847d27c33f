-- procedure: rptChargesToBeExported
-- The charges not yet written into an accounting batch, by date and number.
SELECT [Charges].[ChargeNum], [People].[TenantNumber], [Charges].[ChargeDate], [Charges].[Amount], [People].[FirstName], [People].[LastName], [ChargeType].[Code], [ChargeType].[Name]
FROM [Charges]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Charges].[Tenant_ID] AND [People].[Unit_ID] = [Charges].[Unit_ID]
LEFT OUTER JOIN [ChargeType] ON [ChargeType].[ID] = [Charges].[ChargeType_ID]
WHERE [Charges].[APBatch_ID] = 0
ORDER BY [Charges].[ChargeDate] NULLS FIRST, [Charges].[ChargeNum] COLLATE NOCASE, [Charges].[ChargeNum] COLLATE BINARY;
