-- procedure: sprTenantInfo
-- param: TID int in
-- param: UID int in
-- One tenancy by tenant and unit.
SELECT [People].*, [People].[PropName] AS [Name], [People].[MoveOut] AS [ResponsibilityDate],
       (SELECT MAX([DueDay]) FROM [UnitPayment] WHERE [UnitPayment].[Tenant_ID] = [People].[Tenant_ID]
          AND [UnitPayment].[Unit_ID] = [People].[Unit_ID]) AS [DueDay]
FROM [TenancyPeople] [People]
WHERE [People].[Tenant_ID] = :TID AND [People].[Unit_ID] = :UID
ORDER BY [People].[TenantUnit_ID];
