-- procedure: rptRentRollUnit
-- param: PID int in
-- param: Year varchar(4) in
-- The rent roll of a year ("All" or empty: every year), in unit order: one row per tenancy
-- with its rents added up per calendar month; tenancies without rents then are listed only
-- while current or under notice.
SELECT [Property].[Number], [Property].[Name], [Property].[SingleUnit], [Unit].[UnitNumber], [Tenant].[TenantNumber],
       [Contact].[LastName], [Contact].[FirstName], [Contact].[Phone1],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '01' THEN [Rents].[Amount] END) AS [Jan],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '02' THEN [Rents].[Amount] END) AS [Feb],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '03' THEN [Rents].[Amount] END) AS [Mar],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '04' THEN [Rents].[Amount] END) AS [Apr],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '05' THEN [Rents].[Amount] END) AS [May],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '06' THEN [Rents].[Amount] END) AS [Jun],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '07' THEN [Rents].[Amount] END) AS [Jul],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '08' THEN [Rents].[Amount] END) AS [Aug],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '09' THEN [Rents].[Amount] END) AS [Sep],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '10' THEN [Rents].[Amount] END) AS [Oct],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '11' THEN [Rents].[Amount] END) AS [Nov],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '12' THEN [Rents].[Amount] END) AS [Dec]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [Rents] ON [Rents].[Tenant_ID] = [TenantUnit].[Tenant_ID] AND [Rents].[Unit_ID] = [TenantUnit].[Unit_ID]
       AND (COALESCE(:Year, '') IN ('All', '') OR SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 4) = :Year)
WHERE (:PID = 0 OR [Unit].[Property_ID] = :PID)
  AND [TenantUnit].[Status] <> 4
GROUP BY [TenantUnit].[ID], [TenantUnit].[Status], [Property].[Number], [Property].[Name], [Property].[SingleUnit],
         [Unit].[UOrder], [Unit].[UnitNumber], [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName],
         [Contact].[Phone1]
HAVING COUNT([Rents].[ID]) > 0 OR [TenantUnit].[Status] IN (0, 2)
ORDER BY [Property].[Number], [Unit].[UOrder], [Unit].[UnitNumber], [Tenant].[TenantNumber];
