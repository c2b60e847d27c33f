-- procedure: sprRentNewTenantInfoNum
-- param: TNum varchar(20) in
-- A tenant's tenancies by tenant number, for the payment screens: the program opens the one in
-- a unit on its day (tenancyrent::unitHeldOn); where none is, the current one first, then one
-- under notice, a future one, and the latest of the rest.
SELECT [Tenant_ID], [TenantNumber], [FirstName], [LastName], [Unit_ID], [PropName] AS [Name], [UnitNumber], [Phone1]
FROM [TenancyPeople]
WHERE TRIM([TenantNumber]) = TRIM(:TNum)
ORDER BY CASE [Status] WHEN 0 THEN 0 WHEN 2 THEN 1 WHEN 3 THEN 2 ELSE 3 END, [TenantUnit_ID] DESC;
