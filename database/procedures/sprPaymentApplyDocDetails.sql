-- procedure: sprPaymentApplyDocDetails
-- param: PID int in
-- A payment that spent an earlier prepayment or credit note, one row per allocation. The
-- spent document's number and date stand in PrePayNumber or CreditNumber; PPApplied or
-- CNApplied is what the payment took from it.
SELECT [PaymentDetails].[ID], [Payments].[ID] AS [Payments_ID], [Payments].[PaymentNum], [Payments].[PayDate],
       [APBatch].[BaNumber], [Payments].[Payor], [Payments].[Comment], [Payments].[Printed],
       [People].[TenantNumber], [People].[FirstName], [People].[LastName], [People].[Phone1],
       [People].[PropName] AS [Name], [People].[UnitNumber],
       [PaymentDetails].[Rents_ID], [Rents].[RentNum], [Rents].[RentDate],
       [PaymentDetails].[Charges_ID], [Charges].[ChargeNum], [Charges].[ChargeDate],
       [PaymentDetails].[CreditNotes_ID], [CreditNotes].[CreditNumber], [CreditNotes].[CreditDate],
       [Prepayments].[PrePayNumber], [Prepayments].[PrePayDate], [PaymentDetails].[AMOUNT] AS [Applied],
       [Payments].[Prepayments_ID] AS [PPID],
       CASE WHEN [Payments].[Prepayments_ID] > 0 THEN [Payments].[Amount] ELSE 0 END AS [PPApplied],
       CASE WHEN [Payments].[CreditNotes_ID] > 0 THEN [Payments].[Amount] ELSE 0 END AS [CNApplied]
FROM [Payments]
LEFT OUTER JOIN [PaymentDetails] ON [PaymentDetails].[Payments_ID] = [Payments].[ID]
LEFT OUTER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID]
LEFT OUTER JOIN [Charges] ON [Charges].[ID] = [PaymentDetails].[Charges_ID]
LEFT OUTER JOIN [CreditNotes] ON [CreditNotes].[ID] = [Payments].[CreditNotes_ID]
LEFT OUTER JOIN [Prepayments] ON [Prepayments].[ID] = [Payments].[Prepayments_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Payments].[APBatch_ID]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[TenantUnit_ID] =
       (SELECT MIN([TenantUnit].[ID]) FROM [TenantUnit]
        WHERE [TenantUnit].[Tenant_ID] = [Payments].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Payments].[Unit_ID])
WHERE [Payments].[ID] = :PID
ORDER BY [PaymentDetails].[ID];
