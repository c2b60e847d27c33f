-- Whether a tenancy holds its unit on a day is asked with the workstation's day, never the
-- server's: the views give the last day each tenancy holds its unit, and every reader compares
-- it with the day it was given.
DROP VIEW [VacantUnits];
DROP VIEW [UnitHoldersToday];

-- The tenancies that hold their unit on some day, each with the last day it holds it: Current
-- and Future whatever their dates, on Notice until its move-out (without one, no end), Past only
-- until its move-out (a move entered ahead leaves the unit let until the day before the move-in).
CREATE VIEW [UnitHolds] AS
SELECT [TenantUnit].[ID] AS [TenantUnit_ID], [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID], [TenantUnit].[Status],
       CASE WHEN [TenantUnit].[Status] = 1 OR ([TenantUnit].[Status] = 2 AND [TenantUnit].[MoveOut] >= '1900-01-01')
            THEN [TenantUnit].[MoveOut] ELSE '9999-12-31' END AS [HeldUntil]
FROM [TenantUnit]
WHERE [TenantUnit].[Status] NOT IN (1, 4)
   OR ([TenantUnit].[Status] = 1 AND [TenantUnit].[MoveOut] >= '1900-01-01');

-- The units a tenancy left by a move-out, with the last day any tenancy holds them: a unit
-- stored Occupied is free from the day after, whatever was written since.
CREATE VIEW [UnitLetUntil] AS
SELECT [UnitHolds].[Unit_ID], MAX([UnitHolds].[HeldUntil]) AS [LetUntil]
FROM [UnitHolds]
GROUP BY [UnitHolds].[Unit_ID]
HAVING SUM(CASE WHEN [UnitHolds].[Status] = 1 THEN 1 ELSE 0 END) > 0;
