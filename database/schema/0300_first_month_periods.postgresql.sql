-- In the schedules already stored, only a tenancy's first period that starts on its move-in
-- after the 1st and ends on that month's last day holds a first month. It was prorated from
-- the rent of the period that follows it, or from the tenancy's rent when none does.
UPDATE [UnitRent] SET [ProratedFrom] = COALESCE(
        (SELECT [Next].[Rent] FROM [UnitRent] [Next]
         WHERE [Next].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [Next].[Unit_ID] = [UnitRent].[Unit_ID]
           AND CAST([Next].[StartDate] AS DATE) = CAST([UnitRent].[EndDate] AS DATE) + 1
         ORDER BY [Next].[ID] LIMIT 1),
        (SELECT NULLIF([TenantUnit].[Rent], 0) FROM [TenantUnit]
         WHERE [TenantUnit].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [UnitRent].[Unit_ID]),
        [Rent])
WHERE EXTRACT(DAY FROM [StartDate]) > 1
  AND CAST([EndDate] AS DATE) = CAST(date_trunc('month', [StartDate]) + INTERVAL '1 month' - INTERVAL '1 day' AS DATE)
  AND EXISTS (SELECT 1 FROM [TenantUnit]
              WHERE [TenantUnit].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [UnitRent].[Unit_ID]
                AND CAST([TenantUnit].[MoveIn] AS DATE) = CAST([UnitRent].[StartDate] AS DATE))
  AND NOT EXISTS (SELECT 1 FROM [UnitRent] [Earlier]
                  WHERE [Earlier].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [Earlier].[Unit_ID] = [UnitRent].[Unit_ID]
                    AND [Earlier].[ID] <> [UnitRent].[ID] AND [Earlier].[StartDate] IS NOT NULL
                    AND (CAST([Earlier].[StartDate] AS DATE) < CAST([UnitRent].[StartDate] AS DATE)
                         OR (CAST([Earlier].[StartDate] AS DATE) = CAST([UnitRent].[StartDate] AS DATE)
                             AND [Earlier].[ID] < [UnitRent].[ID])));
