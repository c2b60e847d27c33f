-- procedure: rptRentDetail
-- param: PID int in
-- param: TenantOpt int in
-- param: FromTenant varchar(120) in
-- param: ToTenant varchar(120) in
-- The tenants in a unit of one property (0: every property), all of them (TenantOpt 0) or
-- those numbered from FromTenant to ToTenant (1): current, under notice, moving in, or moved
-- out of it to a date still to come.
SELECT [Tenant_ID] AS [ID], [TenantNumber], [FirstName], [LastName], [PropName] AS [Property], [UnitNumber], [Unit_ID]
FROM [TenancyPeople]
WHERE (:PID = 0 OR [Property_ID] = :PID)
  AND ([Status] IN (0, 2, 3) OR ([Status] = 1 AND [MoveOut] >= CURRENT_DATE))
  AND (:TenantOpt = 0 OR ([TenantNumber] >= :FromTenant AND [TenantNumber] <= :ToTenant))
ORDER BY [TenantNumber], [UnitNumber];
