-- procedure: rptUnitList
-- param: PID int in
-- The units of a property (0: of every property), by property and unit order.
SELECT [UnitNumber], [Property] AS [Name], [Status], [UnitName] AS [UnitType], [RentalName] AS [RentalType],
       [Rent], [PScale], [MScale], [Floor]
FROM [UnitReportRows]
WHERE :PID = 0 OR [Property_ID] = :PID
ORDER BY [Property], [PropNumber], [UOrder], [UnitNumber];
