-- procedure: sprRentInPayDet
-- param: RID int in
-- The allocations that pay the rent: any row keeps it from being deleted.
SELECT [ID]
FROM [PaymentDetails]
WHERE [Rents_ID] = :RID;
