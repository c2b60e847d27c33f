-- procedure: sprChargeOutstanding
-- param: CID int in
SELECT COALESCE(SUM([AMOUNT]), 0) AS [AmtPaid]
FROM [PaymentDetails]
WHERE [Charges_ID] = :CID AND [Charges_ID] <> 0;
