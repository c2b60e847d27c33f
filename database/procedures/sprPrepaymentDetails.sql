-- procedure: sprPrepaymentDetails
-- param: PID int in
-- A prepayment with one row per allocation of every payment that spent it (as the document
-- an Apply Document payment spends, or as money of a receipt); its own columns on each row.
-- A prepayment nothing spent gives its own row once.
SELECT [Prepayments].[ID] AS [Prepayments_ID], [Prepayments].[PrePayNumber], [Prepayments].[PrePayDate],
       [Prepayments].[PaymentType_ID], [PaymentType].[Code], [Prepayments].[Amount], [APBatch].[BaNumber], [Prepayments].[Payor],
       [Prepayments].[Comment], [Prepayments].[Printed], [People].[TenantNumber], [People].[FirstName],
       [People].[LastName], [People].[PropName] AS [Name], [People].[UnitNumber],
       [PaymentDetails].[Rents_ID], [Rents].[RentNum], [Rents].[RentDate], [PaymentDetails].[AMOUNT] AS [PayDetAmount],
       [PaymentDetails].[Charges_ID], [Charges].[ChargeNum], [Charges].[ChargeDate], [PaymentDetails].[AMOUNT] AS [Applied],
       [PaymentDetails].[CreditNotes_ID], [CreditNotes].[CreditNumber], [CreditNotes].[CreditDate]
FROM [Prepayments]
LEFT OUTER JOIN [Payments] ON [Payments].[Prepayments_ID] = [Prepayments].[ID]
       OR [Payments].[ID] IN (SELECT [Funds].[Payments_ID] FROM [PaymentDetails] [Funds]
                              WHERE [Funds].[Prepayments_ID] = [Prepayments].[ID])
LEFT OUTER JOIN [PaymentDetails] ON [PaymentDetails].[Payments_ID] = [Payments].[ID]
LEFT OUTER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID]
LEFT OUTER JOIN [Charges] ON [Charges].[ID] = [PaymentDetails].[Charges_ID]
LEFT OUTER JOIN [CreditNotes] ON [CreditNotes].[ID] = [PaymentDetails].[CreditNotes_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Prepayments].[PaymentType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Prepayments].[APBatch_ID]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[TenantUnit_ID] =
       (SELECT MIN([TenantUnit].[ID]) FROM [TenantUnit]
        WHERE [TenantUnit].[Tenant_ID] = [Prepayments].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Prepayments].[Unit_ID])
WHERE [Prepayments].[ID] = :PID
ORDER BY [Payments].[ID], [PaymentDetails].[ID];
