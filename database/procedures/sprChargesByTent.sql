-- procedure: sprChargesByTent
-- param: TID int in
-- param: UID int in
-- Every charge of a tenancy, oldest first; Outstand is what is not yet paid of it.
SELECT [Charges].[ID], [Charges].[ChargeNum], [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[ChargeType_ID],
       [ChargeType].[Code], [Charges].[Paid], [Charges].[Amount],
       [Charges].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                      WHERE [PaymentDetails].[Charges_ID] = [Charges].[ID]), 0) AS [Outstand],
       [Charges].[ChargeDate], [Charges].[DueDate], [Charges].[Printed], [Charges].[Comment], [APBatch].[BaNumber]
FROM [Charges]
LEFT OUTER JOIN [ChargeType] ON [ChargeType].[ID] = [Charges].[ChargeType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Charges].[APBatch_ID]
WHERE [Charges].[Tenant_ID] = :TID AND [Charges].[Unit_ID] = :UID
ORDER BY [Charges].[ChargeDate], [Charges].[ID];
