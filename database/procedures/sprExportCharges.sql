-- procedure: sprExportCharges
-- param: CTID int in
-- Every document not yet in a batch is offered; the opening-balance type is taken for the call's
-- contract and filters nothing, so no document is kept from the ledger.
-- The charges not yet written into an accounting batch, with the revenue accounts of the property, by date and number.
SELECT [Docs].[ID], [Docs].[Tenant_ID], [Docs].[Unit_ID], [Docs].[APBatch_ID], [T].[TenantNumber], [T].[FirstName],
       [T].[LastName], [T].[Phone1], [Docs].[ChargeNum], [Docs].[ChargeType_ID], [Docs].[Amount], [ChargeType].[Code], [Docs].[ChargeDate], [Docs].[DueDate], [Docs].[Comment], [T].[Name], [T].[UnitNumber],
       [T].[PropAccRent] AS [AccRent], [T].[PropAccMaint] AS [AccMaint], [T].[PropAccBadDebt] AS [AccBadDebt],
       [T].[PropAccMisc] AS [AccMisc], [T].[PropAccOther1] AS [AccOther1], [T].[PropAccOther2] AS [AccOther2]
FROM [Charges] [Docs]
INNER JOIN [ExportTenancy] [T] ON [T].[Tenant_ID] = [Docs].[Tenant_ID] AND [T].[Unit_ID] = [Docs].[Unit_ID]
LEFT OUTER JOIN [ChargeType] ON [ChargeType].[ID] = [Docs].[ChargeType_ID]
WHERE [Docs].[APBatch_ID] = 0
ORDER BY [Docs].[ChargeDate] NULLS FIRST, [Docs].[ChargeNum] COLLATE NOCASE, [Docs].[ChargeNum] COLLATE BINARY;
