-- procedure: sprExportPaymentDetails
-- param: PID int in
-- One row per allocation of a payment, in the order it was applied: the rent or charge it paid
-- by number, or the credit note or prepayment it spent by the number the ledger keeps it
-- under (empty until that document was exported). The IDs of kinds not paid are 0.
SELECT [PaymentDetails].[ID], [PaymentDetails].[Rents_ID], [PaymentDetails].[Charges_ID],
       [PaymentDetails].[CreditNotes_ID], [PaymentDetails].[Prepayments_ID], [Rents].[RentNum], [Charges].[ChargeNum],
       [CreditNotes].[APDocNum] AS [CNDoc], [Prepayments].[APDocNum] AS [PPDoc], [PaymentDetails].[AMOUNT] AS [Amount]
FROM [PaymentDetails]
LEFT OUTER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID]
LEFT OUTER JOIN [Charges] ON [Charges].[ID] = [PaymentDetails].[Charges_ID]
LEFT OUTER JOIN [CreditNotes] ON [CreditNotes].[ID] = [PaymentDetails].[CreditNotes_ID]
LEFT OUTER JOIN [Prepayments] ON [Prepayments].[ID] = [PaymentDetails].[Prepayments_ID]
WHERE [PaymentDetails].[Payments_ID] = :PID
ORDER BY [PaymentDetails].[ID];
