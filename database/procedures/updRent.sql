-- procedure: updRent
-- param: PTID int in
-- param: Amt currency in
-- param: Comment varchar(60) in
-- param: User varchar(20) in
-- param: RID int in
-- The number and the two dates of a rent never change.
UPDATE [Rents] SET [PaymentType_ID] = :PTID, [Amount] = :Amt, [Comment] = :Comment,
    [Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = :User
WHERE [ID] = :RID;
