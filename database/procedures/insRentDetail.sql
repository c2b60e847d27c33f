-- procedure: insRentDetail
-- param: TENID int in
-- param: Item varchar(50) in
-- param: Amt currency in
-- param: RDID int out
-- One rent add-on of a tenant; its key comes back so a later save changes the same row.
INSERT INTO [RentDetail] ([TenantID], [ChargeTypeName], [Amount]) VALUES (:TENID, :Item, :Amt);
SET :RDID = @@IDENTITY;
