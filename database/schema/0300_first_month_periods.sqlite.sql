-- In the schedules already stored, only a tenancy's first period that starts on its move-in
-- after the 1st and ends on that month's last day holds a first month. It was prorated from
-- the rent of the period that follows it, or from the tenancy's rent when none does.
UPDATE [UnitRent] SET [ProratedFrom] = COALESCE(
        (SELECT [Next].[Rent] FROM [UnitRent] [Next]
         WHERE [Next].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [Next].[Unit_ID] = [UnitRent].[Unit_ID]
           AND date([Next].[StartDate]) = date([UnitRent].[EndDate], '+1 day')
         ORDER BY [Next].[ID] LIMIT 1),
        (SELECT NULLIF([TenantUnit].[Rent], 0) FROM [TenantUnit]
         WHERE [TenantUnit].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [UnitRent].[Unit_ID]),
        [Rent])
WHERE strftime('%d', [StartDate]) <> '01'
  AND date([EndDate]) = date([StartDate], 'start of month', '+1 month', '-1 day')
  AND EXISTS (SELECT 1 FROM [TenantUnit]
              WHERE [TenantUnit].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [UnitRent].[Unit_ID]
                AND date([TenantUnit].[MoveIn]) = date([UnitRent].[StartDate]))
  AND NOT EXISTS (SELECT 1 FROM [UnitRent] [Earlier]
                  WHERE [Earlier].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [Earlier].[Unit_ID] = [UnitRent].[Unit_ID]
                    AND [Earlier].[ID] <> [UnitRent].[ID] AND [Earlier].[StartDate] IS NOT NULL
                    AND (date([Earlier].[StartDate]) < date([UnitRent].[StartDate])
                         OR (date([Earlier].[StartDate]) = date([UnitRent].[StartDate]) AND [Earlier].[ID] < [UnitRent].[ID])));
