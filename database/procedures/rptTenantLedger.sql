-- procedure: rptTenantLedger
-- param: TID int in
-- param: DFrom datetime in
-- param: DTo datetime in
-- param: All bit in
-- One tenant's transactions, every one (All) or those dated from DFrom to DTo,
-- oldest first.
SELECT [TenantNumber], [LastName], [FirstName], [Phone1], [Email], [Unit], [Property], [TransType], [TransNum],
       [TransDate], [Credit], [Debit], [Comment]
FROM [TenantLedgerLines]
WHERE [Tenant_ID] = :TID
  AND (:All <> 0 OR ([TransDate] >= :DFrom AND [TransDate] <= :DTo))
ORDER BY [TransDate] NULLS FIRST, [TransType], [TransNum] COLLATE NOCASE, [TransNum] COLLATE BINARY;
