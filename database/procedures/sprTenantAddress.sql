-- procedure: sprTenantAddress
-- param: TID int in
-- param: UID int in
-- The tenant's mailing address as every document prints it: the unit's address, or its
-- property's when the unit has none.
SELECT [Street1], [Street2], [City] AS [CityName], [Province] AS [ProvName], [PostalCode]
FROM [TenancyMailingAddress]
WHERE [Tenant_ID] = :TID AND [Unit_ID] = :UID;
