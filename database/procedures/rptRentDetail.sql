-- procedure: rptRentDetail
-- param: PID int in
-- param: TenantOpt int in
-- param: FromTenant varchar(120) in
-- param: ToTenant varchar(120) in
-- The tenants in a unit of one property (0: every property), all of them (TenantOpt 0) or
-- those numbered from FromTenant to ToTenant (1).
SELECT [Tenant].[ID], [Tenant].[TenantNumber], [Contact].[FirstName], [Contact].[LastName],
       [Property].[Name] AS [Property], [Unit].[UnitNumber], [TenantUnit].[Unit_ID]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE (:PID = 0 OR [Unit].[Property_ID] = :PID)
  AND (:TenantOpt = 0 OR ([Tenant].[TenantNumber] >= :FromTenant AND [Tenant].[TenantNumber] <= :ToTenant))
  AND [TenantUnit].[Status] IN (0, 2, 3)
ORDER BY [Tenant].[TenantNumber], [Unit].[UnitNumber];
