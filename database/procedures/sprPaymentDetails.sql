-- procedure: sprPaymentDetails
-- param: PID int in
-- A payment with one row per allocation, its own columns repeated on each; a payment
-- without allocations gives its own row once, with no allocation ID.
SELECT [Rows].[ID], [Rows].[Payments_ID], [Rows].[PaymentNum], [Rows].[PayDate],
       [Rows].[PaymentType_ID], [PaymentType].[Code], [Rows].[Amount], [Rows].[BaNumber], [Rows].[Payor], [Rows].[Comment],
       [Rows].[Printed], [Rows].[TenantNumber], [Rows].[FirstName], [Rows].[LastName], [Rows].[Phone1],
       [Rows].[Name], [Rows].[UnitNumber],
       [Rows].[Rents_ID], [Rows].[RentNum], [Rows].[RentDate],
       [Rows].[Charges_ID], [Rows].[ChargeNum], [Rows].[ChargeDate],
       [Rows].[CreditNotes_ID], [CreditNotes].[CreditNumber], [CreditNotes].[CreditDate],
       [Prepayments].[PrePayNumber], [Prepayments].[PrePayDate], [Rows].[Applied]
FROM [PaymentAllocationRows] [Rows]
LEFT OUTER JOIN [CreditNotes] ON [CreditNotes].[ID] = [Rows].[CreditNotes_ID]
LEFT OUTER JOIN [Prepayments] ON [Prepayments].[ID] = [Rows].[Prepayments_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Rows].[PaymentType_ID]
WHERE [Rows].[Payments_ID] = :PID
ORDER BY [Rows].[ID];
