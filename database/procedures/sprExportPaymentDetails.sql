-- procedure: sprExportPaymentDetails
-- param: PID int in
-- One row per allocation of a payment, in the order it was applied.
SELECT [ID], [Rents_ID], [Charges_ID], [CreditNotes_ID], [Prepayments_ID], [RentNum], [ChargeNum], [CNDoc], [PPDoc],
       [Amount]
FROM [ExportAllocations]
WHERE [Payments_ID] = :PID
ORDER BY [ID];
