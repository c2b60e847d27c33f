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
-- The row takes its tenancy's names for the arrears list's orders in the statement that
-- writes it, read under the lock a rename holds while it rewrites the documents' names.
-- shared lock: 7340340
-- Rents are never numbered automatically; the unique number refuses a second rent of a
-- tenant for the same month.
INSERT INTO [Rents] ([Tenant_ID], [Unit_ID], [PaymentType_ID], [RentNum], [RentDate], [DueDate], [Amount],
    [Comment], [Paid], [Printed], [APBatch_ID], [Entered], [EnteredBy],
    [SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber])
SELECT :TID, :UID, :PTID, :RentNum, :RentDate, :DueDate, :Amt, :Comment, 0, 0, 0, CURRENT_TIMESTAMP, :User,
    [People].[TenantNumber], [People].[LastName], [People].[FirstName], [People].[PropName], [People].[UnitNumber]
FROM (SELECT 1 AS [One]) [One]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = :TID AND [People].[Unit_ID] = :UID;
SET :RID = @@IDENTITY;
