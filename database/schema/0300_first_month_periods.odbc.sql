-- In the schedules already stored, only a tenancy's first period that starts on its move-in
-- after the 1st and ends on that month's last day holds a first month. It was prorated from
-- the rent of the period that follows it, or from the tenancy's rent when none does.
UPDATE [UnitRent] SET [ProratedFrom] = COALESCE(
        (SELECT TOP 1 [Next].[Rent] FROM [UnitRent] [Next]
         WHERE [Next].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [Next].[Unit_ID] = [UnitRent].[Unit_ID]
           AND CAST([Next].[StartDate] AS DATE) = DATEADD(day, 1, CAST([UnitRent].[EndDate] AS DATE))
         ORDER BY [Next].[ID]),
        (SELECT NULLIF([TenantUnit].[Rent], 0) FROM [TenantUnit]
         WHERE [TenantUnit].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [UnitRent].[Unit_ID]),
        [Rent])
WHERE DAY([StartDate]) > 1
  AND CAST([EndDate] AS DATE) = EOMONTH([StartDate])
  AND EXISTS (SELECT 1 FROM [TenantUnit]
              WHERE [TenantUnit].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [UnitRent].[Unit_ID]
                AND CAST([TenantUnit].[MoveIn] AS DATE) = CAST([UnitRent].[StartDate] AS DATE))
  AND NOT EXISTS (SELECT 1 FROM [UnitRent] [Earlier]
                  WHERE [Earlier].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [Earlier].[Unit_ID] = [UnitRent].[Unit_ID]
                    AND [Earlier].[ID] <> [UnitRent].[ID] AND [Earlier].[StartDate] IS NOT NULL
                    AND (CAST([Earlier].[StartDate] AS DATE) < CAST([UnitRent].[StartDate] AS DATE)
                         OR (CAST([Earlier].[StartDate] AS DATE) = CAST([UnitRent].[StartDate] AS DATE)
                             AND [Earlier].[ID] < [UnitRent].[ID])));
