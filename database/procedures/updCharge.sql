-- procedure: updCharge
-- param: CTID int in
-- param: ChDate datetime in
-- param: DueDate datetime in
-- param: Amt currency in
-- param: Comment varchar(60) in
-- param: User varchar(20) in
-- param: CID int in
-- The number of a charge never changes.
UPDATE [Charges] SET [ChargeType_ID] = :CTID, [ChargeDate] = :ChDate, [DueDate] = :DueDate, [Amount] = :Amt,
    [Comment] = :Comment, [Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = :User
WHERE [ID] = :CID;
