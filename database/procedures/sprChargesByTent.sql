-- procedure: sprChargesByTent
-- param: TID int in
-- param: UID int in
-- A tenancy's other charges, oldest first, with what each still owes and the number of the
-- batch that exported it (Null while not exported).
SELECT [Charges].[ID], [Charges].[ChargeNum], [Charges].[Tenant_ID], [Charges].[Unit_ID], [ChargeType].[Code],
       [Charges].[Paid], [Charges].[Amount],
       CAST([Charges].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                           WHERE [PaymentDetails].[Charges_ID] = [Charges].[ID] AND [PaymentDetails].[Charges_ID] <> 0), 0) AS BIGINT) AS [Outstand],
       [Charges].[ChargeDate], [Charges].[DueDate], [Charges].[Printed], [Charges].[Comment], [APBatch].[BaNumber],
       [Charges].[ChargeType_ID]
FROM [Charges]
LEFT OUTER JOIN [ChargeType] ON [ChargeType].[ID] = [Charges].[ChargeType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Charges].[APBatch_ID] AND [Charges].[APBatch_ID] <> 0
WHERE [Charges].[Tenant_ID] = :TID AND [Charges].[Unit_ID] = :UID
ORDER BY [Charges].[ChargeDate] NULLS FIRST, [Charges].[ID];
