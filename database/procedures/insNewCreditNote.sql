-- procedure: insNewCreditNote
-- param: TID int in
-- param: UID int in
-- param: CNNum varchar(30) in
-- param: CNDate datetime in
-- param: Amt currency in
-- param: Comment varchar(60) in
-- param: User varchar(20) in
-- param: CNID int out
-- param: Auto varchar(30) out
-- An empty number takes the next automatic one, the counter advanced first under its row lock.
-- only when blank: CNNum
UPDATE [AutoNumber] SET [CreditNumber] = [CreditNumber] + 1 WHERE [ID] = 1 AND TRIM(COALESCE(:CNNum, '')) = '';
-- only when blank: CNNum
SET :Auto = (SELECT TRIM(COALESCE([CreditPrefix], '')) || CASE WHEN [CreditNumber] - 1 < 10 THEN '000' WHEN [CreditNumber] - 1 < 100 THEN '00'
        WHEN [CreditNumber] - 1 < 1000 THEN '0' ELSE '' END || CAST([CreditNumber] - 1 AS VARCHAR(20))
    FROM [AutoNumber] WHERE [ID] = 1 AND TRIM(COALESCE(:CNNum, '')) = '');
INSERT INTO [CreditNotes] ([Tenant_ID], [Unit_ID], [CreditNumber], [CreditDate], [Amount], [Comment],
    [Applied], [Printed], [APBatch_ID], [Entered], [EnteredBy])
VALUES (:TID, :UID, COALESCE(:Auto, :CNNum), :CNDate, :Amt, :Comment, 0, 0, 0, CURRENT_TIMESTAMP, :User);
SET :CNID = @@IDENTITY;
