-- procedure: sprPaymentDetails
-- param: PID int in
-- A payment with one row per allocation, its own columns repeated on each; a payment
-- without allocations gives its own row once, with no allocation ID.
SELECT [PaymentDetails].[ID], [Payments].[ID] AS [Payments_ID], [Payments].[PaymentNum], [Payments].[PayDate],
       [Payments].[PaymentType_ID], [PaymentType].[Code], [Payments].[Amount], [APBatch].[BaNumber], [Payments].[Payor], [Payments].[Comment],
       [Payments].[Printed], [People].[TenantNumber], [People].[FirstName], [People].[LastName], [People].[Phone1],
       [People].[PropName] AS [Name], [People].[UnitNumber],
       [PaymentDetails].[Rents_ID], [Rents].[RentNum], [Rents].[RentDate],
       [PaymentDetails].[Charges_ID], [Charges].[ChargeNum], [Charges].[ChargeDate],
       [PaymentDetails].[CreditNotes_ID], [CreditNotes].[CreditNumber], [CreditNotes].[CreditDate],
       [Prepayments].[PrePayNumber], [Prepayments].[PrePayDate], [PaymentDetails].[AMOUNT] AS [Applied]
FROM [Payments]
LEFT OUTER JOIN [PaymentDetails] ON [PaymentDetails].[Payments_ID] = [Payments].[ID]
LEFT OUTER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID]
LEFT OUTER JOIN [Charges] ON [Charges].[ID] = [PaymentDetails].[Charges_ID]
LEFT OUTER JOIN [CreditNotes] ON [CreditNotes].[ID] = [PaymentDetails].[CreditNotes_ID]
LEFT OUTER JOIN [Prepayments] ON [Prepayments].[ID] = [PaymentDetails].[Prepayments_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Payments].[APBatch_ID]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[TenantUnit_ID] =
       (SELECT MIN([TenantUnit].[ID]) FROM [TenantUnit]
        WHERE [TenantUnit].[Tenant_ID] = [Payments].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Payments].[Unit_ID])
WHERE [Payments].[ID] = :PID
ORDER BY [PaymentDetails].[ID];
