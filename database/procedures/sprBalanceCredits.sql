-- procedure: sprBalanceCredits
-- param: TID int in
-- param: UID int in
-- What the tenancy's credit notes still have to spend.
SELECT COALESCE(SUM([AmtRemaining]), 0) AS [Balance]
FROM [DocumentsToSpend]
WHERE [CNID] <> 0 AND [Tenant_ID] = :TID AND [Unit_ID] = :UID;
