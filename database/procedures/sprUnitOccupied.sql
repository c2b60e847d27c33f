-- procedure: sprUnitOccupied
-- param: PID int in
-- The property's units with their stored status and LetUntil: whether each is let today is the
-- program's (unitshown), never the stored status alone.
SELECT [Unit].[ID], [Unit].[Status], [Left].[LetUntil]
FROM [Unit]
LEFT OUTER JOIN [UnitLetUntil] [Left] ON [Left].[Unit_ID] = [Unit].[ID]
WHERE [Unit].[Property_ID] = :PID;
