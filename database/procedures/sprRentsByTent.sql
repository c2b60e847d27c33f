-- procedure: sprRentsByTent
-- param: TID int in
-- param: UID int in
-- A tenancy's rents, oldest first, with what each still owes and the number of the batch
-- that exported it (Null while not exported).
SELECT [Rents].[ID], [Rents].[Tenant_ID], [Rents].[Unit_ID], [Rents].[RentNum], [Rents].[RentDate], [PaymentType].[Code],
       [Rents].[Amount],
       CAST([Rents].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                         WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID]), 0) AS BIGINT) AS [Outstand],
       [Rents].[Printed], [Rents].[Paid], [Rents].[Comment], [APBatch].[BaNumber], [Rents].[DueDate],
       [Rents].[PaymentType_ID]
FROM [Rents]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Rents].[PaymentType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Rents].[APBatch_ID] AND [Rents].[APBatch_ID] <> 0
WHERE [Rents].[Tenant_ID] = :TID AND [Rents].[Unit_ID] = :UID
ORDER BY [Rents].[RentDate] NULLS FIRST, [Rents].[ID];
