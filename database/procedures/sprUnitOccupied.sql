-- procedure: sprUnitOccupied
-- param: PID int in
SELECT [ID] FROM [Unit] WHERE [Property_ID] = :PID AND [Status] = 1;
