-- procedure: benchInsRent
-- param: TID int in
-- param: UID int in
-- param: RentNum varchar(30) in
-- param: Amount currency in
-- param: RentDate datetime in
-- param: ID int out
INSERT INTO [BenchRent] ([Tenant_ID], [Unit_ID], [RentNum], [Amount], [RentDate]) VALUES (:TID, :UID, :RentNum, :Amount, :RentDate);
SET :ID = @@IDENTITY;
