-- procedure: sprChargeInPayDet
-- param: CID int in
-- The allocations that pay the charge: any row keeps it from being deleted.
SELECT [ID]
FROM [PaymentDetails]
WHERE [Charges_ID] = :CID AND [Charges_ID] <> 0;
