-- A tenancy a move ended holds its unit until the day before the move-in, when the tenancy moved
-- into takes it up. Moves stored with the move-in as the old tenancy's move-out end a day earlier.
UPDATE [TenantUnit] SET [MoveOut] = DATEADD(day, -1, CAST([MoveOut] AS DATE))
WHERE [Status] = 1 AND [MoveOut] >= '1900-01-01'
  AND EXISTS (SELECT 1 FROM [TenantUnit] [Moved]
              WHERE [Moved].[Tenant_ID] = [TenantUnit].[Tenant_ID] AND [Moved].[Unit_ID] <> [TenantUnit].[Unit_ID]
                AND [Moved].[MoveIn] >= '1900-01-01'
                AND CAST([Moved].[MoveIn] AS DATE) = CAST([TenantUnit].[MoveOut] AS DATE));
