-- procedure: insNewCharge
-- param: TID int in
-- param: UID int in
-- param: CTID int in
-- param: ChNum varchar(30) in
-- param: ChDate datetime in
-- param: DueDate datetime in
-- param: Amt currency in
-- param: Comment varchar(60) in
-- param: User varchar(20) in
-- param: CID int out
-- param: Auto varchar(30) out
-- The row takes its tenancy's names for the arrears list's orders in the statement that
-- writes it, read under the lock a rename holds while it rewrites the documents' names.
-- shared lock: 7340340
-- An empty number takes the next automatic one; the counter is advanced first, which locks
-- the row, so two workstations never get the same number.
-- only when blank: ChNum
UPDATE [AutoNumber] SET [ChaNumber] = [ChaNumber] + 1 WHERE [ID] = 1 AND TRIM(COALESCE(:ChNum, '')) = '';
-- only when blank: ChNum
SET :Auto = (SELECT TRIM(COALESCE([ChaPrefix], '')) || CASE WHEN [ChaNumber] - 1 < 10 THEN '000' WHEN [ChaNumber] - 1 < 100 THEN '00'
        WHEN [ChaNumber] - 1 < 1000 THEN '0' ELSE '' END || CAST([ChaNumber] - 1 AS VARCHAR(20))
    FROM [AutoNumber] WHERE [ID] = 1 AND TRIM(COALESCE(:ChNum, '')) = '');
INSERT INTO [Charges] ([Tenant_ID], [Unit_ID], [ChargeType_ID], [ChargeNum], [ChargeDate], [DueDate], [Amount],
    [Comment], [Paid], [Printed], [APBatch_ID], [Entered], [EnteredBy],
    [SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber])
SELECT :TID, :UID, :CTID, COALESCE(:Auto, :ChNum), :ChDate, :DueDate, :Amt, :Comment, 0, 0, 0, CURRENT_TIMESTAMP, :User,
    [People].[TenantNumber], [People].[LastName], [People].[FirstName], [People].[PropName], [People].[UnitNumber]
FROM (SELECT 1 AS [One]) [One]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = :TID AND [People].[Unit_ID] = :UID;
SET :CID = @@IDENTITY;
