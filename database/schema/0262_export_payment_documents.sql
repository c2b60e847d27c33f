-- A payment as the receipt export reads it again just before writing it: the payment's own
-- columns under the names of the export lists, its type and the ledger numbers of the credit
-- note or prepayment it spent, without the tenancy and its accounts. Read by payment for a
-- block of a run at a time, it looks up each payment by its key only.
CREATE VIEW [ExportPaymentDocuments] AS
SELECT [Payments].[ID], [Payments].[APBatch_ID], [Payments].[PaymentType_ID], [Payments].[PaymentNum],
       [Payments].[PaymentNum] AS [Invoice], [Payments].[Amount], [PaymentType].[Code],
       [PaymentType].[Code] AS [PayType], [Payments].[PayDate], [Payments].[PayDate] AS [InvDate],
       [Payments].[Payor], [Payments].[Comment], [Payments].[BankCode], [Payments].[TransType],
       [Payments].[Prepayments_ID], [Payments].[CreditNotes_ID], [CreditNotes].[APDocNum] AS [CNDoc],
       [Prepayments].[APDocNum] AS [PPDoc]
FROM [Payments]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN [CreditNotes] ON [CreditNotes].[ID] = [Payments].[CreditNotes_ID]
LEFT OUTER JOIN [Prepayments] ON [Prepayments].[ID] = [Payments].[Prepayments_ID];
