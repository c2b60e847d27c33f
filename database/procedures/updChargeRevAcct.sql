-- procedure: updChargeRevAcct
-- param: ID int in
-- param: RevAccount smallint in
UPDATE [ChargeRevAccount] SET [RevAccount] = :RevAccount WHERE [ChargeType_ID] = :ID;
INSERT INTO [ChargeRevAccount] ([ChargeType_ID], [RevAccount])
SELECT CAST(:ID AS INTEGER), CAST(:RevAccount AS SMALLINT)
WHERE NOT EXISTS (SELECT 1 FROM [ChargeRevAccount] WHERE [ChargeType_ID] = :ID);
