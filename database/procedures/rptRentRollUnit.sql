-- procedure: rptRentRollUnit
-- param: PID int in
-- param: Year varchar(4) in
-- The rent roll of a year ("All" or none: every year; property 0: all), in unit order.
-- A year of the date table is read by its dates; every other year, and "All", as text. The
-- totals are whole amounts: read as such, not as decimals, on every backend.
-- A year's rents are summed per tenant and unit before they meet the tenancies, and then
-- met by tenant alone, the unit compared in the sums: a server guesses a join on both columns
-- at a handful of rows and then looks a tenancy up once per rent.
SELECT [People].[TenantUnit_ID], [Property_ID], [PropNumber] AS [Number], [PropName] AS [Name], [SingleUnit], [UOrder],
       [UnitNumber], [TenantNumber], [LastName], [FirstName], [Phone1], [Tenant_ID], [Unit_ID],
       CASE WHEN COALESCE(:Year, '') = '' THEN 'All' ELSE :Year END AS [RentYear],
       [Jan], [Feb], [Mar], [Apr], [May], [Jun], [Jul], [Aug], [Sep], [Oct], [Nov], [Dec]
FROM (SELECT [TenantUnit].[ID] AS [TenantUnit_ID],
             CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Jan] END) AS BIGINT) AS [Jan], CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Feb] END) AS BIGINT) AS [Feb], CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Mar] END) AS BIGINT) AS [Mar],
             CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Apr] END) AS BIGINT) AS [Apr], CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[May] END) AS BIGINT) AS [May], CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Jun] END) AS BIGINT) AS [Jun],
             CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Jul] END) AS BIGINT) AS [Jul], CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Aug] END) AS BIGINT) AS [Aug], CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Sep] END) AS BIGINT) AS [Sep],
             CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Oct] END) AS BIGINT) AS [Oct], CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Nov] END) AS BIGINT) AS [Nov], CAST(SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN [Tenancy].[Dec] END) AS BIGINT) AS [Dec]
      FROM (SELECT [Tenant_ID], [Unit_ID],
                   SUM(CASE WHEN [Month] = 1 THEN [Amount] END) AS [Jan],
                   SUM(CASE WHEN [Month] = 2 THEN [Amount] END) AS [Feb],
                   SUM(CASE WHEN [Month] = 3 THEN [Amount] END) AS [Mar],
                   SUM(CASE WHEN [Month] = 4 THEN [Amount] END) AS [Apr],
                   SUM(CASE WHEN [Month] = 5 THEN [Amount] END) AS [May],
                   SUM(CASE WHEN [Month] = 6 THEN [Amount] END) AS [Jun],
                   SUM(CASE WHEN [Month] = 7 THEN [Amount] END) AS [Jul],
                   SUM(CASE WHEN [Month] = 8 THEN [Amount] END) AS [Aug],
                   SUM(CASE WHEN [Month] = 9 THEN [Amount] END) AS [Sep],
                   SUM(CASE WHEN [Month] = 10 THEN [Amount] END) AS [Oct],
                   SUM(CASE WHEN [Month] = 11 THEN [Amount] END) AS [Nov],
                   SUM(CASE WHEN [Month] = 12 THEN [Amount] END) AS [Dec]
            FROM [RentRollYearRents]
            WHERE [RentYear] = :Year
            GROUP BY [Tenant_ID], [Unit_ID]) [Tenancy]
      INNER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Tenancy].[Tenant_ID]
      INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
      WHERE [TenantUnit].[Status] <> 4 AND (:PID = 0 OR [Unit].[Property_ID] = :PID)
      GROUP BY [TenantUnit].[ID]
      HAVING SUM(CASE WHEN [Tenancy].[Unit_ID] = [TenantUnit].[Unit_ID] THEN 1 ELSE 0 END) > 0
      UNION ALL
      SELECT [TenantUnit_ID], CAST(SUM([Jan]) AS BIGINT) AS [Jan], CAST(SUM([Feb]) AS BIGINT) AS [Feb], CAST(SUM([Mar]) AS BIGINT) AS [Mar], CAST(SUM([Apr]) AS BIGINT) AS [Apr],
             CAST(SUM([May]) AS BIGINT) AS [May], CAST(SUM([Jun]) AS BIGINT) AS [Jun], CAST(SUM([Jul]) AS BIGINT) AS [Jul], CAST(SUM([Aug]) AS BIGINT) AS [Aug], CAST(SUM([Sep]) AS BIGINT) AS [Sep],
             CAST(SUM([Oct]) AS BIGINT) AS [Oct], CAST(SUM([Nov]) AS BIGINT) AS [Nov], CAST(SUM([Dec]) AS BIGINT) AS [Dec]
      FROM [RentRollLines]
      WHERE (COALESCE(:Year, '') IN ('', 'All') OR NOT EXISTS (SELECT 1 FROM [RentRollYear] WHERE [Year] = :Year))
        AND (:PID = 0 OR [Property_ID] = :PID) AND (COALESCE(:Year, '') IN ('', 'All') OR [RentYear] = :Year)
      GROUP BY [TenantUnit_ID]) [Months]
INNER JOIN [TenancyPeople] [People] ON [People].[TenantUnit_ID] = [Months].[TenantUnit_ID]
ORDER BY [PropNumber], [UOrder], [UnitNumber], [TenantNumber];
