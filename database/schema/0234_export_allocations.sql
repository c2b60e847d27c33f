-- One row per allocation of a payment as the receipt export sends it: the rent or charge it
-- paid by number, or the credit note or prepayment it spent by the number the ledger keeps it
-- under (empty until that document was exported). The IDs of kinds not paid are 0. The export
-- reads it for one payment or for a whole run's payments at once.
CREATE VIEW [ExportAllocations] AS
SELECT [PaymentDetails].[ID], [PaymentDetails].[Payments_ID], [PaymentDetails].[Rents_ID],
       [PaymentDetails].[Charges_ID], [PaymentDetails].[CreditNotes_ID], [PaymentDetails].[Prepayments_ID],
       [Rents].[RentNum], [Charges].[ChargeNum], [CreditNotes].[APDocNum] AS [CNDoc],
       [Prepayments].[APDocNum] AS [PPDoc], [PaymentDetails].[AMOUNT] AS [Amount]
FROM [PaymentDetails]
LEFT OUTER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID]
LEFT OUTER JOIN [Charges] ON [Charges].[ID] = [PaymentDetails].[Charges_ID]
LEFT OUTER JOIN [CreditNotes] ON [CreditNotes].[ID] = [PaymentDetails].[CreditNotes_ID]
LEFT OUTER JOIN [Prepayments] ON [Prepayments].[ID] = [PaymentDetails].[Prepayments_ID];

-- A tenant's rent add-ons, read for one tenant or for every tenant of a rent export at once.
CREATE VIEW [RentAddOns] AS
SELECT [RentDetID], [TenantID], [ChargeTypeName], [Amount]
FROM [RentDetail];
