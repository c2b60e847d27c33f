-- A tenancy has one open rent period at most, whoever writes its schedule: an open period
-- that a later period follows ends the day before the earliest later start. The schedules
-- already stored are closed the same way.
UPDATE [UnitRent] SET [EndDate] =
        (SELECT datetime(MIN(date([Later].[StartDate])), '-1 day') FROM [UnitRent] [Later]
         WHERE [Later].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [Later].[Unit_ID] = [UnitRent].[Unit_ID]
           AND [Later].[StartDate] >= '1900-01-01' AND date([Later].[StartDate]) > date([UnitRent].[StartDate]))
WHERE ([EndDate] IS NULL OR [EndDate] < '1900-01-01') AND [StartDate] IS NOT NULL
  AND EXISTS (SELECT 1 FROM [UnitRent] [Later]
              WHERE [Later].[Tenant_ID] = [UnitRent].[Tenant_ID] AND [Later].[Unit_ID] = [UnitRent].[Unit_ID]
                AND [Later].[StartDate] >= '1900-01-01' AND date([Later].[StartDate]) > date([UnitRent].[StartDate]));
