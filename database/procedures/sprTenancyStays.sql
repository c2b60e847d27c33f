-- procedure: sprTenancyStays
-- param: TID int in
-- param: UID int in
-- The earlier stays of one tenancy, of every tenancy of a tenant (UID 0) or of all (TID 0).
SELECT [Tenant_ID], [Unit_ID], [MoveIn], [MoveOut], [StatusChange]
FROM [TenancyStay]
WHERE (:TID = 0 OR [Tenant_ID] = :TID) AND (:UID = 0 OR [Unit_ID] = :UID)
ORDER BY [Tenant_ID], [Unit_ID], [ID];
