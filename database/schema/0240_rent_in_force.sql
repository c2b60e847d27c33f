-- The rent in force: one definition, read by the rent run, the charge screen, the tenant
-- screen and the reports.
--
-- A day of a tenancy's rent schedule is written as a text mark: "YYYY-MM-DDa" before the day,
-- "YYYY-MM-DDm" the day itself, "YYYY-MM-DDz" after it. A period runs from the mark before its
-- first day to the mark after its last; an empty start has always begun, an empty or Null end
-- never ends. A period without a start date is never in force.
CREATE VIEW [RentSchedulePeriods] AS
SELECT [ID], [Tenant_ID], [Unit_ID],
       CASE WHEN [StartDate] < '1900-01-01' THEN '0000-00-00a'
            ELSE SUBSTR(CAST([StartDate] AS VARCHAR(30)), 1, 10) || 'a' END AS [FromMark],
       CASE WHEN [EndDate] IS NULL OR [EndDate] < '1900-01-01' THEN '9999-12-31z'
            ELSE SUBSTR(CAST([EndDate] AS VARCHAR(30)), 1, 10) || 'z' END AS [UntilMark]
FROM [UnitRent]
WHERE [StartDate] IS NOT NULL;

-- Every mark where a tenancy's rent may change.
CREATE VIEW [RentScheduleMarks] AS
SELECT [Tenant_ID], [Unit_ID], [FromMark] AS [Mark] FROM [RentSchedulePeriods]
UNION
SELECT [Tenant_ID], [Unit_ID], [UntilMark] AS [Mark] FROM [RentSchedulePeriods];

-- Per tenancy the stretches of one rent: a day whose mark "YYYY-MM-DDm" lies at or after
-- [FromMark] and before [UntilMark] has [Rent]. Where periods overlap, the one entered first
-- is in force; a tenancy without schedule rows has the rent of its tenancy row throughout.
CREATE VIEW [RentInForce] AS
SELECT [Stretch].[Tenant_ID], [Stretch].[Unit_ID], [Stretch].[FromMark], [Stretch].[UntilMark],
       [UnitRent].[ID] AS [UnitRent_ID], [UnitRent].[Rent]
FROM (SELECT [B].[Tenant_ID], [B].[Unit_ID], [B].[Mark] AS [FromMark],
             COALESCE((SELECT MIN([N].[Mark]) FROM [RentScheduleMarks] [N]
                       WHERE [N].[Tenant_ID] = [B].[Tenant_ID] AND [N].[Unit_ID] = [B].[Unit_ID]
                         AND [N].[Mark] > [B].[Mark]), '9999-12-31z') AS [UntilMark],
             (SELECT [P].[ID] FROM [RentSchedulePeriods] [P]
              WHERE [P].[Tenant_ID] = [B].[Tenant_ID] AND [P].[Unit_ID] = [B].[Unit_ID]
                AND [P].[FromMark] <= [B].[Mark] AND [B].[Mark] < [P].[UntilMark]
              ORDER BY [P].[ID] LIMIT 1) AS [Period_ID]
      FROM [RentScheduleMarks] [B]) [Stretch]
INNER JOIN [UnitRent] ON [UnitRent].[ID] = [Stretch].[Period_ID]
UNION ALL
SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID], '0000-00-00a', '9999-12-31z', 0, [TenantUnit].[Rent]
FROM [TenantUnit]
WHERE NOT EXISTS (SELECT 1 FROM [UnitRent]
                  WHERE [UnitRent].[Tenant_ID] = [TenantUnit].[Tenant_ID] AND [UnitRent].[Unit_ID] = [TenantUnit].[Unit_ID]);
