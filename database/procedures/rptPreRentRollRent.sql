-- procedure: rptPreRentRollRent
-- param: TID int in
-- A tenant's rent schedule, the entry that applies last as the last row.
SELECT [Rent], [StartDate], [EndDate]
FROM [UnitRent]
WHERE [Tenant_ID] = :TID
ORDER BY [StartDate], [ID];
