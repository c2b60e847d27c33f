-- procedure: sprBalancePrepayments
-- param: TID int in
-- param: UID int in
-- What the tenancy's prepayments still have to spend.
SELECT COALESCE(SUM([AmtRemaining]), 0) AS [Balance]
FROM [DocumentsToSpend]
WHERE [PPID] <> 0 AND [Tenant_ID] = :TID AND [Unit_ID] = :UID;
