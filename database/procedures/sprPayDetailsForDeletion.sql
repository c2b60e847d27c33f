-- procedure: sprPayDetailsForDeletion
-- param: PID int in
SELECT [ID], [Payments_ID], [Rents_ID], [Charges_ID], [Prepayments_ID], [CreditNotes_ID], [AMOUNT]
FROM [PaymentDetails]
WHERE [Payments_ID] = :PID
ORDER BY [ID];
