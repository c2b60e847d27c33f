-- procedure: rptRentDetail
-- param: PID int in
-- param: TenantOpt int in
-- param: FromTenant varchar(120) in
-- param: ToTenant varchar(120) in
-- param: TODAY datetime in
-- The tenants in a unit of one property (0: every property), all of them (TenantOpt 0) or
-- those numbered from FromTenant to ToTenant (1): current, under notice, moving in, or Past
-- and still holding its unit on a day of the month of TODAY, the workstation's day.
SELECT [People].[Tenant_ID] AS [ID], [People].[TenantNumber], [People].[FirstName], [People].[LastName],
       [People].[PropName] AS [Property], [People].[UnitNumber], [People].[Unit_ID]
FROM [TenancyPeople] [People]
INNER JOIN [TenantUnit] [Row] ON [Row].[ID] = [People].[TenantUnit_ID]
WHERE (:PID = 0 OR [People].[Property_ID] = :PID)
  AND ([People].[Status] IN (0, 2, 3)
       OR ([People].[Status] = 1
           AND (SUBSTR(CAST([People].[MoveOut] AS VARCHAR(30)), 1, 7) >= SUBSTR(CAST(:TODAY AS VARCHAR(30)), 1, 7)
                OR (([People].[MoveOut] IS NULL OR [People].[MoveOut] < '1900-01-01')
                    AND SUBSTR(CAST([Row].[StatusChange] AS VARCHAR(30)), 1, 7)
                        >= SUBSTR(CAST(:TODAY AS VARCHAR(30)), 1, 7)))))
  AND (:TenantOpt = 0 OR ([TenantNumber] COLLATE NOCASE >= :FromTenant COLLATE NOCASE
                           AND [TenantNumber] COLLATE NOCASE <= :ToTenant COLLATE NOCASE))
ORDER BY [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY, [UnitNumber] COLLATE NOCASE,
         [UnitNumber] COLLATE BINARY;
