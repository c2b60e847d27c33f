-- procedure: sprExportTenant
-- param: TID int in
-- The customer gets the address of the unit of the tenant's latest tenancy, or the person's
-- own address when that unit has none.
SELECT [Tenant].[TenantNumber],
       COALESCE([Contact].[LastName], '') AS [LastName],
       COALESCE([Contact].[FirstName], '') AS [FirstName],
       COALESCE([Contact].[MiddleName], '') AS [MiddleName],
       COALESCE([Address].[Street1], '') AS [Street1],
       COALESCE([Address].[Street2], '') AS [Street2],
       COALESCE(NULLIF([City].[Name], ''), [City].[Code], '') AS [CityName],
       COALESCE(NULLIF([Province].[Name], ''), [Province].[Code], '') AS [ProvName],
       COALESCE([Address].[PostalCode], '') AS [PostalCode],
       COALESCE([Contact].[Phone1], '') AS [Phone1],
       COALESCE([Contact].[Phone2], '') AS [Phone2],
       COALESCE([Contact].[Email], '') AS [Email]
FROM [Tenant]
INNER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Tenant].[ID]
    AND [TenantUnit].[ID] = (SELECT MAX([Latest].[ID]) FROM [TenantUnit] [Latest] WHERE [Latest].[Tenant_ID] = [Tenant].[ID])
INNER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
INNER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [Address] ON [Address].[ID] = CASE WHEN COALESCE([Unit].[Address_ID], 0) > 0
    THEN [Unit].[Address_ID] ELSE [Contact].[Address_ID] END
LEFT OUTER JOIN [City] ON [City].[ID] = [Address].[City_ID]
LEFT OUTER JOIN [Province] ON [Province].[ID] = [Address].[Province_ID]
WHERE [Tenant].[ID] = :TID;
