-- procedure: sprPrepaymentsForDeletion
-- param: TID int in
-- The tenant's prepayments with what deleting one depends on: its batch, whether it is
-- spent in full, and how many payments spent any of it.
SELECT [ID], [PrePayNumber], [APBatch_ID], [Complete],
       (SELECT COUNT(*) FROM [Payments] WHERE [Payments].[Prepayments_ID] = [Prepayments].[ID]
          AND [Payments].[Prepayments_ID] <> 0) AS [SpentBy]
FROM [Prepayments]
WHERE [Tenant_ID] = :TID
ORDER BY [ID];
