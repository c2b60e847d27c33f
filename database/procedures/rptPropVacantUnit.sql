-- procedure: rptPropVacantUnit
-- param: PID int in
-- The vacant units of a property (0: of every property).
SELECT [P].[Number] AS [PropNumber], [P].[Name] AS [PropName], [P].[Street1], [P].[Street2], [P].[City] AS [CityName],
       [P].[Province] AS [ProvinceName], [P].[PostalCode], [V].[UnitNumber], [V].[Rent] AS [UnitRent], [V].[Status],
       [V].[UnitName] AS [UnitTypeName], [V].[RentalName] AS [UnitRentalType]
FROM [VacantUnits] [V]
INNER JOIN [PropertyReportRows] [P] ON [P].[Property_ID] = [V].[Property_ID]
WHERE :PID = 0 OR [V].[Property_ID] = :PID
ORDER BY [P].[Name] COLLATE NOCASE, [P].[Name] COLLATE BINARY, [P].[Number], [V].[UOrder], [V].[UnitNumber];
