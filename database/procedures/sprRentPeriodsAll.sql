-- procedure: sprRentPeriodsAll
-- The columns of sprRentPeriods for every tenancy, read once by a run or a report.
SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID], [TenantUnit].[Rent] AS [TenancyRent], [TenantUnit].[MoveIn],
       [TenantUnit].[MoveOut], [TenantUnit].[Status], [TenantUnit].[StatusChange], [TenantUnit].[IsMarketRent],
       [Unit].[Rent] AS [MarketRent], [UnitRent].[ID] AS [Period_ID],
       [UnitRent].[Rent] AS [PeriodRent], [UnitRent].[StartDate], [UnitRent].[EndDate],
       [UnitRent].[ProratedFrom]
FROM [TenantUnit]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [UnitRent] ON [UnitRent].[Tenant_ID] = [TenantUnit].[Tenant_ID] AND [UnitRent].[Unit_ID] = [TenantUnit].[Unit_ID];
