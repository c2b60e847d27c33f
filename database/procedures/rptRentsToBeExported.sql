-- procedure: rptRentsToBeExported
-- The rents not yet written into an accounting batch, by date and number.
SELECT [Rents].[RentNum], [People].[TenantNumber], [Rents].[RentDate], [Rents].[Amount], [People].[FirstName], [People].[LastName]
FROM [Rents]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Rents].[Tenant_ID] AND [People].[Unit_ID] = [Rents].[Unit_ID]
WHERE [Rents].[APBatch_ID] = 0
ORDER BY [Rents].[RentDate] NULLS FIRST, [Rents].[RentNum] COLLATE NOCASE, [Rents].[RentNum] COLLATE BINARY;
