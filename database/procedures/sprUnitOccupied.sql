-- procedure: sprUnitOccupied
-- param: PID int in
-- The units stored Occupied, with LetUntil: whether each is still let is the program's (unitshown).
SELECT [Unit].[ID], [Unit].[Status], [Left].[LetUntil]
FROM [Unit]
LEFT OUTER JOIN [UnitLetUntil] [Left] ON [Left].[Unit_ID] = [Unit].[ID]
WHERE [Unit].[Property_ID] = :PID AND [Unit].[Status] = 1;
