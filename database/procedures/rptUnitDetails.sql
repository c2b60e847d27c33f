-- procedure: rptUnitDetails
-- param: UID int in
-- param: PID int in
-- One unit of the property (0: each of its units) beside each active unit optional field and
-- its value. LetUntil gives the program the unit's status as shown (unitshown).
-- A field without an order counts as order 0, as the fields' own screen shows it.
SELECT [U].[UnitNumber], [U].[Property], [U].[Status], [Left].[LetUntil], [U].[UnitCode], [U].[UnitName], [U].[RentalCode],
       [U].[RentalName], [U].[Rent], [U].[PScale], [U].[MScale], [U].[Floor], [U].[Street1], [U].[Street2],
       [U].[CityCode], [U].[CityName], [U].[PostalCode], [U].[ProvCode], [U].[ProvName], [U].[Notes], [U].[DateAvail],
       [OptionalFields].[Name] AS [OptField], [Value].[FieldData1], [OptionalFields].[DataType],
       [Value].[FieldData2], [OptionalFields].[optList], [OptionalFields].[FieldType]
FROM [UnitReportRows] [U]
LEFT OUTER JOIN [UnitLetUntil] [Left] ON [Left].[Unit_ID] = [U].[Unit_ID]
LEFT OUTER JOIN [OptionalFields] ON [OptionalFields].[TableFrom] = 1 AND [OptionalFields].[Active] <> 0
LEFT OUTER JOIN [UnitOptionalFields] [Value]
       ON [Value].[OptionalFields_ID] = [OptionalFields].[ID] AND [Value].[Unit_ID] = [U].[Unit_ID]
WHERE [U].[Property_ID] = :PID AND (:UID = 0 OR [U].[Unit_ID] = :UID)
ORDER BY [U].[UOrder], [U].[UnitNumber] COLLATE NOCASE, [U].[UnitNumber] COLLATE BINARY, COALESCE([OptionalFields].[optOrder], 0), [OptionalFields].[ID];
