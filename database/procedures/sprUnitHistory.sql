-- procedure: sprUnitHistory
-- param: UID int in
-- One row per tenancy of the unit, the latest move-in first, one without a move-in last.
SELECT [Tenant].[TenantNumber], [Contact].[FirstName], [Contact].[LastName],
       [TenantUnit].[MoveIn], [TenantUnit].[MoveOut], [TenantUnit].[Rent]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [TenantUnit].[Unit_ID] = :UID
ORDER BY [TenantUnit].[MoveIn] DESC NULLS LAST, [TenantUnit].[ID] DESC;
