-- procedure: sprPaymentsByTent
-- param: TID int in
-- param: UID int in
-- A tenancy's payments, oldest first. A payment that spends a prepayment (PPID) or a credit
-- note gives the amount it applied from that document in PPApplied or CNApplied.
SELECT [Payments].[ID], [Payments].[Tenant_ID], [Payments].[Unit_ID], [Payments].[PaymentNum], [Payments].[PayDate],
       [Payments].[TransType], [PaymentType].[Code], [Payments].[Amount], [Payments].[Prepayments_ID] AS [PPID],
       CASE WHEN [Payments].[Prepayments_ID] > 0 THEN [Payments].[Amount] ELSE 0 END AS [PPApplied],
       CASE WHEN [Payments].[CreditNotes_ID] > 0 THEN [Payments].[Amount] ELSE 0 END AS [CNApplied],
       [Payments].[Comment], [Payments].[Payor], [Payments].[Printed], [APBatch].[BaNumber]
FROM [Payments]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Payments].[APBatch_ID] AND [Payments].[APBatch_ID] <> 0
WHERE [Payments].[Tenant_ID] = :TID AND [Payments].[Unit_ID] = :UID
ORDER BY [Payments].[PayDate] NULLS FIRST, [Payments].[ID];
