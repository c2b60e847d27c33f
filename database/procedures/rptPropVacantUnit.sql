-- procedure: rptPropVacantUnit
-- param: PID int in
-- param: TODAY datetime in
-- The vacant units of a property (0: of every property): in use, and held by no tenancy on
-- the workstation's day TODAY. LetUntil gives the program the unit's status as shown.
SELECT [P].[Number] AS [PropNumber], [P].[Name] AS [PropName], [P].[Street1], [P].[Street2], [P].[City] AS [CityName],
       [P].[Province] AS [ProvinceName], [P].[PostalCode], [V].[UnitNumber], [V].[Rent] AS [UnitRent], [V].[Status], [Left].[LetUntil],
       [V].[UnitName] AS [UnitTypeName], [V].[RentalName] AS [UnitRentalType]
FROM [UnitReportRows] [V]
INNER JOIN [PropertyReportRows] [P] ON [P].[Property_ID] = [V].[Property_ID]
LEFT OUTER JOIN [UnitLetUntil] [Left] ON [Left].[Unit_ID] = [V].[Unit_ID]
WHERE (:PID = 0 OR [V].[Property_ID] = :PID)
  AND [V].[Status] NOT IN (3, 5)
  AND NOT EXISTS (SELECT 1 FROM [UnitHolds] [Held] WHERE [Held].[Unit_ID] = [V].[Unit_ID] AND [Held].[HeldUntil] >= :TODAY)
ORDER BY [P].[Name] COLLATE NOCASE NULLS FIRST, [P].[Name] COLLATE BINARY, [P].[Number] COLLATE NOCASE, [P].[Number] COLLATE BINARY,
         [V].[UOrder], [V].[UnitNumber] COLLATE NOCASE, [V].[UnitNumber] COLLATE BINARY;
