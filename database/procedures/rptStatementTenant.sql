-- procedure: rptStatementTenant
-- param: TID int in
-- The tenant of a statement with the mailing address and the unit of the latest tenancy.
SELECT [TenantNumber], [FirstName], [LastName], [Street1], [Street2], [UnitNumber], [City], [Province], [PostalCode]
FROM [TenancyLabels]
WHERE [TenantUnit_ID] = (SELECT MAX([ID]) FROM [TenantUnit] WHERE [Tenant_ID] = :TID);
