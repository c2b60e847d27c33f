-- procedure: sprTenantInfoNum
-- param: TNum varchar(20) in
-- A tenant's tenancies by tenant number: the program opens the one in a unit on its day
-- (tenancyrent::unitHeldOn); where none is, the current one first.
SELECT [People].*, [People].[PropName] AS [Name], [People].[MoveOut] AS [ResponsibilityDate],
       (SELECT MAX([DueDay]) FROM [UnitPayment] WHERE [UnitPayment].[Tenant_ID] = [People].[Tenant_ID]
          AND [UnitPayment].[Unit_ID] = [People].[Unit_ID]) AS [DueDay]
FROM [TenancyPeople] [People]
WHERE TRIM([People].[TenantNumber]) = TRIM(:TNum)
ORDER BY CASE [People].[Status] WHEN 0 THEN 0 WHEN 2 THEN 1 WHEN 3 THEN 2 ELSE 3 END, [People].[TenantUnit_ID] DESC;
