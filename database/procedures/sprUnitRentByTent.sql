-- procedure: sprUnitRentByTent
-- param: UID int in
-- param: TID int in
-- The rent schedule of a tenancy, in the order its periods were entered.
SELECT [ID], [Unit_ID], [Tenant_ID], [Rent], [StartDate], [EndDate], [ProratedFrom]
FROM [UnitRent]
WHERE [Unit_ID] = :UID AND [Tenant_ID] = :TID
ORDER BY [ID];
