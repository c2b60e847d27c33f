-- procedure: sprBalanceRents
-- param: TID int in
-- param: UID int in
-- What the tenancy's rents still owe: each one's amount less what payments allocated to it.
SELECT COALESCE(SUM([AmtOutstanding]), 0) AS [Balance]
FROM [DocumentsOwed]
WHERE [RentInv] <> 0 AND [Tenant_ID] = :TID AND [Unit_ID] = :UID;
