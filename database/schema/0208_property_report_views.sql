-- What the property, unit and configuration reports read, joined once.

-- A property with its address, supervisor's address and the names of its option values.
CREATE VIEW [PropertyReportRows] AS
SELECT [Property].[ID] AS [Property_ID], [Property].[Number], [Property].[Name], [Property].[Active],
       [Address].[Street1], [Address].[Street2], [City].[Name] AS [City], [Address].[PostalCode],
       [Province].[Name] AS [Province], [Property].[Notes], [Municipality].[Name] AS [Municipality],
       [Area].[Name] AS [Area], [Town].[Name] AS [CityTown], [ComplexType].[Name] AS [ComplexType],
       [ProgramType].[Name] AS [ProgramType], [ClientType].[Name] AS [ClientType], [Property].[TakeoverDate],
       [Property].[AssessedValue], [Property].[AssessDate], [Property].[Floors], [Property].[Supervisor],
       [Super].[Street1] AS [SuperStreet1], [Super].[Street2] AS [SuperStreet2], [SuperCity].[Name] AS [SuperCity],
       [Super].[PostalCode] AS [SuperPostal], [SuperProvince].[Name] AS [SuperProvince], [Property].[MSPhone1],
       [Property].[MSPhone2], [Property].[MSEmail], [Property].[AccRent], [Property].[AccMaint],
       [Property].[AccBadDebt], [Property].[AccMisc], [Property].[AccOther1], [Property].[AccOther2]
FROM [Property]
LEFT OUTER JOIN [Address] ON [Address].[ID] = [Property].[Address_ID]
LEFT OUTER JOIN [City] ON [City].[ID] = [Address].[City_ID]
LEFT OUTER JOIN [Province] ON [Province].[ID] = [Address].[Province_ID]
LEFT OUTER JOIN [Municipality] ON [Municipality].[ID] = [Property].[Municipality_ID]
LEFT OUTER JOIN [Area] ON [Area].[ID] = [Property].[Area_ID]
LEFT OUTER JOIN [City] [Town] ON [Town].[ID] = [Property].[Town_ID]
LEFT OUTER JOIN [ComplexType] ON [ComplexType].[ID] = [Property].[ComplexType_ID]
LEFT OUTER JOIN [ProgramType] ON [ProgramType].[ID] = [Property].[ProgramType_ID]
LEFT OUTER JOIN [ClientType] ON [ClientType].[ID] = [Property].[ClientType_ID]
LEFT OUTER JOIN [Address] [Super] ON [Super].[ID] = [Property].[MSAddress_ID]
LEFT OUTER JOIN [City] [SuperCity] ON [SuperCity].[ID] = [Super].[City_ID]
LEFT OUTER JOIN [Province] [SuperProvince] ON [SuperProvince].[ID] = [Super].[Province_ID];

-- A unit with its property, its own address and the codes and names of its option values.
CREATE VIEW [UnitReportRows] AS
SELECT [Unit].[ID] AS [Unit_ID], [Unit].[Property_ID], [Property].[Number] AS [PropNumber],
       [Property].[Name] AS [Property], [Unit].[UnitNumber], [Unit].[UOrder], [Unit].[Status],
       [UnitType].[Code] AS [UnitCode], [UnitType].[Name] AS [UnitName], [RentalType].[Code] AS [RentalCode],
       [RentalType].[Name] AS [RentalName], [Unit].[Rent], [Unit].[PScale], [Unit].[MScale], [Unit].[Floor],
       [Address].[Street1], [Address].[Street2], [City].[Code] AS [CityCode], [City].[Name] AS [CityName],
       [Address].[PostalCode], [Province].[Code] AS [ProvCode], [Province].[Name] AS [ProvName], [Unit].[Notes],
       [Unit].[DateAvail]
FROM [Unit]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [UnitType] ON [UnitType].[ID] = [Unit].[UnitType_ID]
LEFT OUTER JOIN [RentalType] ON [RentalType].[ID] = [Unit].[RentalType_ID]
LEFT OUTER JOIN [Address] ON [Address].[ID] = [Unit].[Address_ID]
LEFT OUTER JOIN [City] ON [City].[ID] = [Address].[City_ID]
LEFT OUTER JOIN [Province] ON [Province].[ID] = [Address].[Province_ID];

-- A unit is vacant when it is in use (not deleted, not inactive) and no tenancy on it is
-- current or under notice.
CREATE VIEW [VacantUnits] AS
SELECT [UnitReportRows].*
FROM [UnitReportRows]
WHERE [UnitReportRows].[Status] NOT IN (3, 5)
  AND NOT EXISTS (SELECT 1 FROM [TenantUnit]
                  WHERE [TenantUnit].[Unit_ID] = [UnitReportRows].[Unit_ID] AND [TenantUnit].[Status] IN (0, 2));

-- The two OW scales side by side: the k-th entry of each (in entry order) on line k; the
-- longer scale's extra entries stand beside nothing.
CREATE VIEW [OWScaleLines] AS
SELECT [Lines].[Line], [Single].[Individuals] AS [SiIndiv], [Single].[Rent] AS [SiRent],
       [Single].[Income] AS [SiInco], [Other].[Individuals], [Other].[Rent], [Other].[Income]
FROM (SELECT (SELECT COUNT(*) FROM [OWSingleScale] [Before] WHERE [Before].[ID] <= [S].[ID]) AS [Line]
      FROM [OWSingleScale] [S]
      UNION
      SELECT (SELECT COUNT(*) FROM [OWOtherScale] [Before] WHERE [Before].[ID] <= [O].[ID]) AS [Line]
      FROM [OWOtherScale] [O]) [Lines]
LEFT OUTER JOIN (SELECT [S].[Individuals], [S].[Rent], [S].[Income],
                        (SELECT COUNT(*) FROM [OWSingleScale] [Before] WHERE [Before].[ID] <= [S].[ID]) AS [Line]
                 FROM [OWSingleScale] [S]) [Single] ON [Single].[Line] = [Lines].[Line]
LEFT OUTER JOIN (SELECT [O].[Individuals], [O].[Rent], [O].[Income],
                        (SELECT COUNT(*) FROM [OWOtherScale] [Before] WHERE [Before].[ID] <= [O].[ID]) AS [Line]
                 FROM [OWOtherScale] [O]) [Other] ON [Other].[Line] = [Lines].[Line];
