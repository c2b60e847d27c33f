-- procedure: sprRentPeriods
-- param: TID int in
-- param: UID int in
-- What the rent of one tenancy depends on (of every tenancy of the tenant for UID 0): its row,
-- its unit's rent and each period of its schedule (one row with Null period columns when it
-- has none). The rule itself is the program's.
SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID], [TenantUnit].[Rent] AS [TenancyRent], [TenantUnit].[MoveIn],
       [TenantUnit].[MoveOut], [TenantUnit].[Status], [TenantUnit].[StatusChange], [TenantUnit].[IsMarketRent],
       [Unit].[Rent] AS [MarketRent], [UnitRent].[ID] AS [Period_ID],
       [UnitRent].[Rent] AS [PeriodRent], [UnitRent].[StartDate], [UnitRent].[EndDate],
       [UnitRent].[ProratedFrom]
FROM [TenantUnit]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [UnitRent] ON [UnitRent].[Tenant_ID] = [TenantUnit].[Tenant_ID] AND [UnitRent].[Unit_ID] = [TenantUnit].[Unit_ID]
WHERE [TenantUnit].[Tenant_ID] = :TID AND (:UID = 0 OR [TenantUnit].[Unit_ID] = :UID)
ORDER BY [UnitRent].[ID];
