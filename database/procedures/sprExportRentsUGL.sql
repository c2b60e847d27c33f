-- procedure: sprExportRentsUGL
-- param: PTID int in
-- Every document not yet in a batch is offered; the opening-balance type is taken for the call's
-- contract and filters nothing, so no document is kept from the ledger.
-- The rents not yet written into an accounting batch, with the revenue accounts of the unit, by date and number.
SELECT [Docs].[ID], [Docs].[Tenant_ID], [Docs].[Unit_ID], [Docs].[APBatch_ID], [T].[TenantNumber], [T].[FirstName],
       [T].[LastName], [T].[Phone1], [Docs].[RentNum], [Docs].[Amount], [PaymentType].[Code], [Docs].[RentDate], [Docs].[Comment], [T].[Name], [T].[UnitNumber],
       [T].[UnitAccRent] AS [AccRent], [T].[UnitAccMaint] AS [AccMaint], [T].[UnitAccBadDebt] AS [AccBadDebt],
       [T].[UnitAccMisc] AS [AccMisc], [T].[UnitAccOther1] AS [AccOther1], [T].[UnitAccOther2] AS [AccOther2]
FROM [Rents] [Docs]
INNER JOIN [ExportTenancy] [T] ON [T].[Tenant_ID] = [Docs].[Tenant_ID] AND [T].[Unit_ID] = [Docs].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Docs].[PaymentType_ID]
WHERE [Docs].[APBatch_ID] = 0
ORDER BY [Docs].[RentDate] NULLS FIRST, [Docs].[RentNum] COLLATE NOCASE, [Docs].[RentNum] COLLATE BINARY;
