-- procedure: updPrepayment
-- param: PTID int in
-- param: PayDate datetime in
-- param: Amt currency in
-- param: Payor varchar(60) in
-- param: Comment varchar(60) in
-- param: User varchar(20) in
-- param: PPID int in
-- param: BankCode varchar(10) in
-- The number and the tenancy of a prepayment never change.
UPDATE [Prepayments] SET [PaymentType_ID] = :PTID, [PrePayDate] = :PayDate, [Amount] = :Amt, [Payor] = :Payor,
    [Comment] = :Comment, [BankCode] = :BankCode, [Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = :User
WHERE [ID] = :PPID;
