-- procedure: updRentDetail
-- param: TENID int in
-- param: Item varchar(50) in
-- param: Amt currency in
-- param: RDID int in
-- A saved rent add-on rewritten whole.
UPDATE [RentDetail] SET [TenantID] = :TENID, [ChargeTypeName] = :Item, [Amount] = :Amt
WHERE [RentDetID] = :RDID;
