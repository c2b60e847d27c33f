-- procedure: sprPropertyFloors
-- param: PID int in
SELECT [Floors] FROM [Property] WHERE [ID] = :PID;
