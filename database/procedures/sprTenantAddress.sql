-- procedure: sprTenantAddress
-- param: TID int in
-- param: UID int in
-- The address of the tenancy's unit, or of its property when the unit has none.
SELECT [Address].[Street1], [Address].[Street2],
       COALESCE(NULLIF([City].[Name], ''), [City].[Code]) AS [CityName],
       COALESCE(NULLIF([Province].[Name], ''), [Province].[Code]) AS [ProvName],
       [Address].[PostalCode]
FROM [TenantUnit]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
INNER JOIN [Address] ON [Address].[ID] = CASE WHEN COALESCE([Unit].[Address_ID], 0) > 0
    THEN [Unit].[Address_ID] ELSE [Property].[Address_ID] END
LEFT OUTER JOIN [City] ON [City].[ID] = [Address].[City_ID]
LEFT OUTER JOIN [Province] ON [Province].[ID] = [Address].[Province_ID]
WHERE [TenantUnit].[Tenant_ID] = :TID AND [TenantUnit].[Unit_ID] = :UID;
