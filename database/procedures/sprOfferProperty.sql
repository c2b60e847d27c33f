-- procedure: sprOfferProperty
-- param: PID int in
SELECT [ID], [Number], [Name]
FROM [Property]
WHERE [ID] = :PID;
