-- procedure: sprPaymentsForDeletion
-- param: TID int in
-- The tenant's payments with what deleting one depends on: its batch and the prepayment
-- or credit note it spent (0 when none).
SELECT [ID], [PaymentNum], [APBatch_ID], [Prepayments_ID], [CreditNotes_ID]
FROM [Payments]
WHERE [Tenant_ID] = :TID
ORDER BY [ID];
