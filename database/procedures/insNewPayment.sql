-- procedure: insNewPayment
-- param: TID int in
-- param: UID int in
-- param: Trans smallint in
-- param: PTID int in
-- param: PayNum varchar(30) in
-- param: PayDate datetime in
-- param: Amt currency in
-- param: Payor varchar(60) in
-- param: Comment varchar(60) in
-- param: PPID int in
-- param: CNID int in
-- param: User varchar(20) in
-- param: BankCode varchar(10) in
-- param: PID int out
-- param: Auto varchar(30) out
-- An empty number takes the next automatic one, the counter advanced first under its row lock.
-- only when blank: PayNum
UPDATE [AutoNumber] SET [PayNumber] = [PayNumber] + 1 WHERE [ID] = 1 AND TRIM(COALESCE(:PayNum, '')) = '';
-- only when blank: PayNum
SET :Auto = (SELECT TRIM(COALESCE([PayPrefix], '')) || CASE WHEN [PayNumber] - 1 < 10 THEN '000' WHEN [PayNumber] - 1 < 100 THEN '00'
        WHEN [PayNumber] - 1 < 1000 THEN '0' ELSE '' END || CAST([PayNumber] - 1 AS VARCHAR(20))
    FROM [AutoNumber] WHERE [ID] = 1 AND TRIM(COALESCE(:PayNum, '')) = '');
INSERT INTO [Payments] ([Tenant_ID], [Unit_ID], [TransType], [PaymentType_ID], [PaymentNum], [PayDate], [Amount],
    [Payor], [Comment], [Prepayments_ID], [CreditNotes_ID], [BankCode], [Printed], [APBatch_ID], [Entered], [EnteredBy])
VALUES (:TID, :UID, :Trans, :PTID, COALESCE(:Auto, :PayNum), :PayDate, :Amt, :Payor, :Comment,
    COALESCE(:PPID, 0), COALESCE(:CNID, 0), :BankCode, 0, 0, CURRENT_TIMESTAMP, :User);
SET :PID = @@IDENTITY;
