-- procedure: sprRentInForce
-- param: TID int in
-- param: UID int in
-- param: OnDate datetime in
-- The rent in force for the tenancy on the day; no row when none is.
SELECT [Rent], [UnitRent_ID]
FROM [RentInForce]
WHERE [Tenant_ID] = :TID AND [Unit_ID] = :UID
  AND [FromMark] <= SUBSTR(CAST(:OnDate AS VARCHAR(30)), 1, 10) || 'm'
  AND SUBSTR(CAST(:OnDate AS VARCHAR(30)), 1, 10) || 'm' < [UntilMark];
