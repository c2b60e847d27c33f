-- The tenancies that hold their unit today: Current, on Notice, or Past with a move-out still
-- to come, as a move entered ahead leaves the unit it leaves let until the day before the
-- move-in. Every report that asks whether a unit is let today reads this.
CREATE VIEW [UnitHoldersToday] AS
SELECT [TenantUnit].[ID] AS [TenantUnit_ID], [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID]
FROM [TenantUnit]
WHERE [TenantUnit].[Status] IN (0, 2)
   OR ([TenantUnit].[Status] = 1 AND [TenantUnit].[MoveOut] >= CURRENT_DATE);

-- A unit is vacant when it is in use (not deleted, not inactive) and no tenancy holds it today.
DROP VIEW [VacantUnits];
CREATE VIEW [VacantUnits] AS
SELECT [UnitReportRows].*
FROM [UnitReportRows]
WHERE [UnitReportRows].[Status] NOT IN (3, 5)
  AND NOT EXISTS (SELECT 1 FROM [UnitHoldersToday] [Held] WHERE [Held].[Unit_ID] = [UnitReportRows].[Unit_ID]);
