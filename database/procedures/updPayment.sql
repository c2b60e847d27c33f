-- procedure: updPayment
-- param: PTID int in
-- param: PayDate datetime in
-- param: Amt currency in
-- param: Payor varchar(60) in
-- param: Comment varchar(60) in
-- param: User varchar(20) in
-- param: PID int in
-- param: BankCode varchar(10) in
-- The number, the tenancy, the transaction type and the document spent never change.
UPDATE [Payments] SET [PaymentType_ID] = :PTID, [PayDate] = :PayDate, [Amount] = :Amt, [Payor] = :Payor,
    [Comment] = :Comment, [BankCode] = :BankCode, [Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = :User
WHERE [ID] = :PID;
