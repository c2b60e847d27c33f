-- procedure: updChargeRevAcct
-- param: ID int in
-- param: RevAccount smallint in
-- Insert-if-absent first: two workstations saving a charge type's first account at the same
-- time both succeed, and the later value stands.
INSERT INTO [ChargeRevAccount] ([ChargeType_ID], [RevAccount]) VALUES (:ID, :RevAccount)
ON CONFLICT ([ChargeType_ID]) DO NOTHING;
UPDATE [ChargeRevAccount] SET [RevAccount] = :RevAccount WHERE [ChargeType_ID] = :ID;
