-- procedure: rptRentRollUnit
-- param: PID int in
-- param: Year varchar(4) in
-- The rent roll of a year ("All" or none: every year; property 0: all), in unit order.
-- A year of the date table is read by its dates; every other year, and "All", as text. The
-- totals are whole amounts: read as such, not as decimals, on every backend.
-- A year's rents are summed per tenant and unit before they meet their tenancy, which the
-- pair finds by its index: a server guesses a join on both columns at a handful of rows and
-- then looks a tenancy up once per rent.
SELECT [People].[TenantUnit_ID], [Property_ID], [PropNumber] AS [Number], [PropName] AS [Name], [SingleUnit], [UOrder],
       [UnitNumber], [TenantNumber], [LastName], [FirstName], [Phone1], [Tenant_ID], [Unit_ID],
       CASE WHEN COALESCE(:Year, '') = '' THEN 'All' ELSE :Year END AS [RentYear],
       [Jan], [Feb], [Mar], [Apr], [May], [Jun], [Jul], [Aug], [Sep], [Oct], [Nov], [Dec]
FROM (SELECT (SELECT [TenantUnit].[ID] FROM [TenantUnit] WHERE [TenantUnit].[Tenant_ID] = [Tenancy].[Tenant_ID]
                AND [TenantUnit].[Unit_ID] = [Tenancy].[Unit_ID] AND [TenantUnit].[Status] <> 4) AS [TenantUnit_ID],
             CAST([Tenancy].[Jan] AS BIGINT) AS [Jan], CAST([Tenancy].[Feb] AS BIGINT) AS [Feb], CAST([Tenancy].[Mar] AS BIGINT) AS [Mar], CAST([Tenancy].[Apr] AS BIGINT) AS [Apr],
             CAST([Tenancy].[May] AS BIGINT) AS [May], CAST([Tenancy].[Jun] AS BIGINT) AS [Jun], CAST([Tenancy].[Jul] AS BIGINT) AS [Jul], CAST([Tenancy].[Aug] AS BIGINT) AS [Aug],
             CAST([Tenancy].[Sep] AS BIGINT) AS [Sep], CAST([Tenancy].[Oct] AS BIGINT) AS [Oct], CAST([Tenancy].[Nov] AS BIGINT) AS [Nov], CAST([Tenancy].[Dec] AS BIGINT) AS [Dec]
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
      INNER JOIN [Unit] ON [Unit].[ID] = [Tenancy].[Unit_ID]
      WHERE :PID = 0 OR [Unit].[Property_ID] = :PID
      UNION ALL
      SELECT [TenantUnit_ID], CAST(SUM([Jan]) AS BIGINT) AS [Jan], CAST(SUM([Feb]) AS BIGINT) AS [Feb], CAST(SUM([Mar]) AS BIGINT) AS [Mar], CAST(SUM([Apr]) AS BIGINT) AS [Apr],
             CAST(SUM([May]) AS BIGINT) AS [May], CAST(SUM([Jun]) AS BIGINT) AS [Jun], CAST(SUM([Jul]) AS BIGINT) AS [Jul], CAST(SUM([Aug]) AS BIGINT) AS [Aug], CAST(SUM([Sep]) AS BIGINT) AS [Sep],
             CAST(SUM([Oct]) AS BIGINT) AS [Oct], CAST(SUM([Nov]) AS BIGINT) AS [Nov], CAST(SUM([Dec]) AS BIGINT) AS [Dec]
      FROM [RentRollLines]
      WHERE (COALESCE(:Year, '') IN ('', 'All') OR NOT EXISTS (SELECT 1 FROM [RentRollYear] WHERE [Year] = :Year))
        AND (:PID = 0 OR [Property_ID] = :PID) AND (COALESCE(:Year, '') IN ('', 'All') OR [RentYear] = :Year)
      GROUP BY [TenantUnit_ID]) [Months]
INNER JOIN [TenancyPeople] [People] ON [People].[TenantUnit_ID] = [Months].[TenantUnit_ID]
ORDER BY [PropNumber] COLLATE NOCASE, [PropNumber] COLLATE BINARY, [UOrder], [UnitNumber] COLLATE NOCASE, [UnitNumber] COLLATE BINARY, [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY;
