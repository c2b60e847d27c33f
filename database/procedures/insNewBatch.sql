-- procedure: insNewBatch
-- param: BaType varchar(50) in
-- param: BaNumber int in
-- param: BaDate datetime in
-- param: User varchar(20) in
-- param: BID int out
-- Records an accounting batch the system writes into; it starts unposted.
INSERT INTO [APBatch] ([BaType], [BaNumber], [BaDate], [EnteredBy], [Posted])
VALUES (:BaType, :BaNumber, :BaDate, :User, 0);
SET :BID = @@IDENTITY;
