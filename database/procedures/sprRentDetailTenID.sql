-- procedure: sprRentDetailTenID
-- param: TENID int in
-- A tenant's rent add-ons in the order they were entered.
SELECT [RentDetID], [TenantID], [ChargeTypeName], [Amount]
FROM [RentAddOns]
WHERE [TenantID] = :TENID
ORDER BY [RentDetID];
