-- procedure: insNewRent
-- param: TID int in
-- param: UID int in
-- param: PTID int in
-- param: RentNum varchar(30) in
-- param: RentDate datetime in
-- param: DueDate datetime in
-- param: Amt currency in
-- param: Comment varchar(60) in
-- param: User varchar(20) in
-- param: RID int out
-- Rents are never numbered automatically; the unique number refuses a second rent of a
-- tenant for the same month.
INSERT INTO [Rents] ([Tenant_ID], [Unit_ID], [PaymentType_ID], [RentNum], [RentDate], [DueDate], [Amount],
    [Comment], [Paid], [Printed], [APBatch_ID], [Entered], [EnteredBy])
VALUES (:TID, :UID, :PTID, :RentNum, :RentDate, :DueDate, :Amt, :Comment, 0, 0, 0, CURRENT_TIMESTAMP, :User);
SET :RID = @@IDENTITY;
