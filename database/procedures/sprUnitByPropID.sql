-- procedure: sprUnitByPropID
-- param: PID int in
-- The units of a property a tenancy can move into: Vacant or Offered, in the property's order.
SELECT [ID], [UnitNumber], [Status]
FROM [Unit]
WHERE [Property_ID] = :PID AND [Status] IN (0, 4)
ORDER BY [UOrder], [UnitNumber] COLLATE NOCASE, [UnitNumber] COLLATE BINARY, [ID];
