-- procedure: sprRentsByTent
-- param: TID int in
-- param: UID int in
-- Every rent of a tenancy, oldest first; Outstand is what is not yet paid of it.
SELECT [Rents].[ID], [Rents].[Tenant_ID], [Rents].[Unit_ID], [Rents].[RentNum], [Rents].[RentDate], [Rents].[DueDate],
       [Rents].[PaymentType_ID], [PaymentType].[Code], [Rents].[Amount],
       [Rents].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                    WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID]), 0) AS [Outstand],
       [Rents].[Printed], [Rents].[Paid], [Rents].[Comment], [APBatch].[BaNumber]
FROM [Rents]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Rents].[PaymentType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Rents].[APBatch_ID]
WHERE [Rents].[Tenant_ID] = :TID AND [Rents].[Unit_ID] = :UID
ORDER BY [Rents].[RentDate], [Rents].[ID];
