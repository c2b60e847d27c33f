-- procedure: insNewPrepayment
-- param: TID int in
-- param: UID int in
-- param: PTID int in
-- param: PPNum varchar(30) in
-- param: PayDate datetime in
-- param: Amt currency in
-- param: Payor varchar(60) in
-- param: Comment varchar(60) in
-- param: User varchar(20) in
-- param: BankCode varchar(10) in
-- param: PPID int out
-- param: Auto varchar(30) out
-- An empty number takes the next automatic one, the counter advanced first under its row lock.
-- only when blank: PPNum
UPDATE [AutoNumber] SET [PrePayNumber] = [PrePayNumber] + 1 WHERE [ID] = 1 AND TRIM(COALESCE(:PPNum, '')) = '';
-- only when blank: PPNum
SET :Auto = (SELECT TRIM(COALESCE([PrepayPrefix], '')) || CASE WHEN [PrePayNumber] - 1 < 10 THEN '000' WHEN [PrePayNumber] - 1 < 100 THEN '00'
        WHEN [PrePayNumber] - 1 < 1000 THEN '0' ELSE '' END || CAST([PrePayNumber] - 1 AS VARCHAR(20))
    FROM [AutoNumber] WHERE [ID] = 1 AND TRIM(COALESCE(:PPNum, '')) = '');
INSERT INTO [Prepayments] ([Tenant_ID], [Unit_ID], [PaymentType_ID], [PrePayNumber], [PrePayDate], [Amount],
    [Payor], [Comment], [BankCode], [Complete], [Printed], [APBatch_ID], [Entered], [EnteredBy])
VALUES (:TID, :UID, :PTID, COALESCE(:Auto, :PPNum), :PayDate, :Amt, :Payor, :Comment, :BankCode, 0, 0, 0,
    CURRENT_TIMESTAMP, :User);
SET :PPID = @@IDENTITY;
