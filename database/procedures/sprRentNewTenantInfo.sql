-- procedure: sprRentNewTenantInfo
-- param: TID int in
-- param: UID int in
-- The tenancy a payment is entered for, by tenant and unit: who pays and for which unit.
SELECT [Tenant_ID], [TenantNumber], [FirstName], [LastName], [Unit_ID], [PropName] AS [Name], [UnitNumber], [Phone1]
FROM [TenancyPeople]
WHERE [Tenant_ID] = :TID AND [Unit_ID] = :UID
ORDER BY [TenantUnit_ID];
