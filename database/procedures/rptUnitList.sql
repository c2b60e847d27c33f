-- procedure: rptUnitList
-- param: PID int in
-- The units of a property (0: of every property), by property and unit order. LetUntil gives
-- the program the unit's status as shown (unitshown).
SELECT [U].[UnitNumber], [U].[Property] AS [Name], [U].[Status], [Left].[LetUntil], [U].[UnitName] AS [UnitType],
       [U].[RentalName] AS [RentalType], [U].[Rent], [U].[PScale], [U].[MScale], [U].[Floor]
FROM [UnitReportRows] [U]
LEFT OUTER JOIN [UnitLetUntil] [Left] ON [Left].[Unit_ID] = [U].[Unit_ID]
WHERE :PID = 0 OR [U].[Property_ID] = :PID
ORDER BY [U].[Property] COLLATE NOCASE NULLS FIRST, [U].[Property] COLLATE BINARY, [U].[PropNumber] COLLATE NOCASE,
         [U].[PropNumber] COLLATE BINARY, [U].[UOrder], [U].[UnitNumber] COLLATE NOCASE, [U].[UnitNumber] COLLATE BINARY;
