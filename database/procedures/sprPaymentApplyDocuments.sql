-- procedure: sprPaymentApplyDocuments
-- param: TID int in
-- A tenant's prepayments and credit notes that still have money left to apply.
SELECT [PPID], [CNID], [APDocNum], [DocNum], [DocDate], [Amount], [AmtUsed], [AmtRemaining], [Comment]
FROM [DocumentsToSpend]
WHERE [Tenant_ID] = :TID AND [AmtRemaining] > 0
ORDER BY [DocDate] NULLS FIRST, [DocNum] COLLATE NOCASE, [DocNum] COLLATE BINARY;
