-- procedure: sprPaymentApplyDocDetails
-- param: PID int in
-- A payment that spent an earlier prepayment or credit note, one row per allocation. The
-- spent document's number and date stand in PrePayNumber or CreditNumber; PPApplied or
-- CNApplied is what the payment took from it.
SELECT [Rows].[ID], [Rows].[Payments_ID], [Rows].[PaymentNum], [Rows].[PayDate],
       [Rows].[BaNumber], [Rows].[Payor], [Rows].[Comment], [Rows].[Printed],
       [Rows].[TenantNumber], [Rows].[FirstName], [Rows].[LastName], [Rows].[Phone1],
       [Rows].[Name], [Rows].[UnitNumber],
       [Rows].[Rents_ID], [Rows].[RentNum], [Rows].[RentDate],
       [Rows].[Charges_ID], [Rows].[ChargeNum], [Rows].[ChargeDate],
       [Rows].[CreditNotes_ID], [CreditNotes].[CreditNumber], [CreditNotes].[CreditDate],
       [Prepayments].[PrePayNumber], [Prepayments].[PrePayDate], [Rows].[Applied],
       [Rows].[PayPrepayments_ID] AS [PPID],
       CASE WHEN [Rows].[PayPrepayments_ID] > 0 THEN [Rows].[Amount] ELSE 0 END AS [PPApplied],
       CASE WHEN [Rows].[PayCreditNotes_ID] > 0 THEN [Rows].[Amount] ELSE 0 END AS [CNApplied]
FROM [PaymentAllocationRows] [Rows]
LEFT OUTER JOIN [CreditNotes] ON [CreditNotes].[ID] = [Rows].[PayCreditNotes_ID]
LEFT OUTER JOIN [Prepayments] ON [Prepayments].[ID] = [Rows].[PayPrepayments_ID]
WHERE [Rows].[Payments_ID] = :PID
ORDER BY [Rows].[ID];
