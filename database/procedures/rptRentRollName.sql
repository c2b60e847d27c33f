-- procedure: rptRentRollName
-- param: PID int in
-- param: Year varchar(4) in
-- The rent roll of a year ("All" or none: every year; property 0: all), in last name order.
SELECT [People].[TenantUnit_ID], [Property_ID], [PropNumber] AS [Number], [PropName] AS [Name], [SingleUnit], [UOrder],
       [UnitNumber], [TenantNumber], [LastName], [FirstName], [Phone1], [Tenant_ID], [Unit_ID],
       CASE WHEN COALESCE(:Year, '') = '' THEN 'All' ELSE :Year END AS [RentYear],
       [Jan], [Feb], [Mar], [Apr], [May], [Jun], [Jul], [Aug], [Sep], [Oct], [Nov], [Dec]
FROM (SELECT [TenantUnit_ID], SUM([Jan]) AS [Jan], SUM([Feb]) AS [Feb], SUM([Mar]) AS [Mar], SUM([Apr]) AS [Apr],
             SUM([May]) AS [May], SUM([Jun]) AS [Jun], SUM([Jul]) AS [Jul], SUM([Aug]) AS [Aug], SUM([Sep]) AS [Sep],
             SUM([Oct]) AS [Oct], SUM([Nov]) AS [Nov], SUM([Dec]) AS [Dec]
      FROM [RentRollLines]
      WHERE (:PID = 0 OR [Property_ID] = :PID) AND (COALESCE(:Year, '') IN ('', 'All') OR [RentYear] = :Year)
      GROUP BY [TenantUnit_ID]) [Months]
INNER JOIN [TenancyPeople] [People] ON [People].[TenantUnit_ID] = [Months].[TenantUnit_ID]
ORDER BY [LastName], [FirstName], [TenantNumber];
