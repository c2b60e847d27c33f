-- procedure: sprPaymentApplyDocVerify
-- param: DocNum varchar(50) in
-- param: TID int in
-- The tenant's prepayment or credit note of that number while it still has money left to
-- apply.
SELECT [PPID], [CNID], [DocNum], [AmtRemaining]
FROM [DocumentsToSpend]
WHERE [DocNum] = TRIM(:DocNum) AND [Tenant_ID] = :TID AND [AmtRemaining] > 0;
