-- procedure: rptStatementCharges
-- param: TID int in
-- param: START datetime in
-- param: END datetime in
-- One tenant's charges dated from START to END, oldest first.
SELECT [ChargeNum], [ChargeDate], [DueDate], [Amount], [Comment]
FROM [Charges]
WHERE [Tenant_ID] = :TID AND [ChargeDate] >= :START AND [ChargeDate] <= :END
ORDER BY [ChargeDate], [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY;
