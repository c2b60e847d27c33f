-- The tenant's mailing address, defined once: the address the tenant screen shows for a
-- tenancy, which is its unit's own address, or its property's when the unit has none. The
-- address the tenant gave when applying is where they lived before and is not used once they
-- are a tenant. Labels, invoices, credit notes, statements and receipts read it through
-- TenancyLabels and DocumentTenancy, which are rebuilt over it.
CREATE VIEW [TenancyMailingAddress] AS
SELECT [TenantUnit].[ID] AS [TenantUnit_ID], [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID],
       [Address].[Street1], [Address].[Street2],
       COALESCE(NULLIF([City].[Name], ''), [City].[Code]) AS [City],
       COALESCE(NULLIF([Province].[Name], ''), [Province].[Code]) AS [Province],
       [Address].[PostalCode]
FROM [TenantUnit]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
INNER JOIN [Address] ON [Address].[ID] = CASE WHEN COALESCE([Unit].[Address_ID], 0) > 0
    THEN [Unit].[Address_ID] ELSE [Property].[Address_ID] END
LEFT OUTER JOIN [City] ON [City].[ID] = [Address].[City_ID]
LEFT OUTER JOIN [Province] ON [Province].[ID] = [Address].[Province_ID];

DROP VIEW [DocumentTenancy];
DROP VIEW [TenancyLabels];

-- Each tenancy's label lines: the unit's own address, and the tenant's mailing address.
CREATE VIEW [TenancyLabels] AS
SELECT [People].[TenantUnit_ID], [People].[TenantNumber], [People].[Status], [People].[FirstName], [People].[LastName],
       [UnitAddress].[Street1] AS [UStreet1], [UnitAddress].[Street2] AS [UStreet2], [UnitCity].[Name] AS [UCity],
       [UnitProvince].[Name] AS [UProvince], [UnitAddress].[PostalCode] AS [UPostalCode],
       [Mailing].[Street1], [Mailing].[Street2], [Mailing].[City], [Mailing].[Province],
       [Mailing].[PostalCode], [People].[PropName] AS [Name], [People].[UnitNumber]
FROM [TenancyPeople] [People]
INNER JOIN [Unit] ON [Unit].[ID] = [People].[Unit_ID]
LEFT OUTER JOIN [Address] [UnitAddress] ON [UnitAddress].[ID] = [Unit].[Address_ID]
LEFT OUTER JOIN [City] [UnitCity] ON [UnitCity].[ID] = [UnitAddress].[City_ID]
LEFT OUTER JOIN [Province] [UnitProvince] ON [UnitProvince].[ID] = [UnitAddress].[Province_ID]
LEFT OUTER JOIN [TenancyMailingAddress] [Mailing] ON [Mailing].[TenantUnit_ID] = [People].[TenantUnit_ID];

-- Who a tenancy's documents go to: the tenant, the unit's own address and the mailing
-- address as they stand, and the property's address.
CREATE VIEW [DocumentTenancy] AS
SELECT [People].[TenantUnit_ID], [People].[Tenant_ID], [People].[Unit_ID], [People].[TenantNumber],
       [People].[FirstName], [People].[LastName], [People].[Phone1],
       [Labels].[UStreet1], [Labels].[UStreet2], [Labels].[UCity], [Labels].[UProvince], [Labels].[UPostalCode],
       [Labels].[Street1], [Labels].[Street2], [Labels].[City], [Labels].[Province], [Labels].[PostalCode],
       [PropAddress].[Street1] AS [PStreet1], [PropAddress].[Street2] AS [PStreet2], [PropCity].[Name] AS [PCity],
       [PropProvince].[Name] AS [PProvince], [PropAddress].[PostalCode] AS [PPostalCode],
       [People].[PropName] AS [Name], [People].[UnitNumber]
FROM [TenancyPeople] [People]
INNER JOIN [TenancyLabels] [Labels] ON [Labels].[TenantUnit_ID] = [People].[TenantUnit_ID]
INNER JOIN [Property] ON [Property].[ID] = [People].[Property_ID]
LEFT OUTER JOIN [Address] [PropAddress] ON [PropAddress].[ID] = [Property].[Address_ID]
LEFT OUTER JOIN [City] [PropCity] ON [PropCity].[ID] = [PropAddress].[City_ID]
LEFT OUTER JOIN [Province] [PropProvince] ON [PropProvince].[ID] = [PropAddress].[Province_ID];
