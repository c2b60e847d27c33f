-- procedure: sprRentTenanciesAll
-- The tenancy columns of sprRentPeriods for every tenancy, read once by a run or a report;
-- sprRentPeriodsAll gives their periods.
SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID], [TenantUnit].[Rent] AS [TenancyRent], [TenantUnit].[MoveIn],
       [TenantUnit].[MoveOut], [TenantUnit].[Status], [TenantUnit].[StatusChange], [TenantUnit].[IsMarketRent],
       [Unit].[Rent] AS [MarketRent]
FROM [TenantUnit]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID];
