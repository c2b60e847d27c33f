-- procedure: rptRentRollName
-- param: PID int in
-- param: Year varchar(4) in
-- The rent roll of a year ("All" or none: every year; property 0: all), in last name order.
-- A year of the date table is read by its dates; every other year, and "All", as text. The
-- totals are whole amounts: read as such, not as decimals, on every backend.
SELECT [People].[TenantUnit_ID], [Property_ID], [PropNumber] AS [Number], [PropName] AS [Name], [SingleUnit], [UOrder],
       [UnitNumber], [TenantNumber], [LastName], [FirstName], [Phone1], [Tenant_ID], [Unit_ID],
       CASE WHEN COALESCE(:Year, '') = '' THEN 'All' ELSE :Year END AS [RentYear],
       [Jan], [Feb], [Mar], [Apr], [May], [Jun], [Jul], [Aug], [Sep], [Oct], [Nov], [Dec]
FROM (SELECT [TenantUnit_ID], CAST(SUM([Jan]) AS BIGINT) AS [Jan], CAST(SUM([Feb]) AS BIGINT) AS [Feb], CAST(SUM([Mar]) AS BIGINT) AS [Mar], CAST(SUM([Apr]) AS BIGINT) AS [Apr],
             CAST(SUM([May]) AS BIGINT) AS [May], CAST(SUM([Jun]) AS BIGINT) AS [Jun], CAST(SUM([Jul]) AS BIGINT) AS [Jul], CAST(SUM([Aug]) AS BIGINT) AS [Aug], CAST(SUM([Sep]) AS BIGINT) AS [Sep],
             CAST(SUM([Oct]) AS BIGINT) AS [Oct], CAST(SUM([Nov]) AS BIGINT) AS [Nov], CAST(SUM([Dec]) AS BIGINT) AS [Dec]
      FROM [RentRollYearLines]
      WHERE [RentYear] = :Year AND (:PID = 0 OR [Property_ID] = :PID)
      GROUP BY [TenantUnit_ID]
      UNION ALL
      SELECT [TenantUnit_ID], CAST(SUM([Jan]) AS BIGINT) AS [Jan], CAST(SUM([Feb]) AS BIGINT) AS [Feb], CAST(SUM([Mar]) AS BIGINT) AS [Mar], CAST(SUM([Apr]) AS BIGINT) AS [Apr],
             CAST(SUM([May]) AS BIGINT) AS [May], CAST(SUM([Jun]) AS BIGINT) AS [Jun], CAST(SUM([Jul]) AS BIGINT) AS [Jul], CAST(SUM([Aug]) AS BIGINT) AS [Aug], CAST(SUM([Sep]) AS BIGINT) AS [Sep],
             CAST(SUM([Oct]) AS BIGINT) AS [Oct], CAST(SUM([Nov]) AS BIGINT) AS [Nov], CAST(SUM([Dec]) AS BIGINT) AS [Dec]
      FROM [RentRollLines]
      WHERE (COALESCE(:Year, '') IN ('', 'All') OR NOT EXISTS (SELECT 1 FROM [RentRollYear] WHERE [Year] = :Year))
        AND (:PID = 0 OR [Property_ID] = :PID) AND (COALESCE(:Year, '') IN ('', 'All') OR [RentYear] = :Year)
      GROUP BY [TenantUnit_ID]) [Months]
INNER JOIN [TenancyPeople] [People] ON [People].[TenantUnit_ID] = [Months].[TenantUnit_ID]
ORDER BY [LastName] COLLATE NOCASE NULLS FIRST, [LastName] COLLATE BINARY, [FirstName] COLLATE NOCASE NULLS FIRST, [FirstName] COLLATE BINARY, [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY;
