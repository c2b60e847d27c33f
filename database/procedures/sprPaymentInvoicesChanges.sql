-- procedure: sprPaymentInvoicesChanges
-- param: TID int in
-- param: UID int in
-- Every rent and charge of a tenancy, paid or not, with what it still owes, oldest due
-- first: a saved payment's allocation is re-divided over the documents it paid.
SELECT [Docs].[ChaInv], [Docs].[RentInv], [Docs].[Invoice], [Docs].[Amount], [Docs].[AmtOutstanding],
       [Docs].[DueDate], [Docs].[Comment]
FROM (SELECT 0 AS [ChaInv], [Rents].[ID] AS [RentInv], [Rents].[RentNum] AS [Invoice], [Rents].[Amount],
             [Rents].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                          WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID]), 0) AS [AmtOutstanding],
             [Rents].[DueDate], [Rents].[Comment]
      FROM [Rents]
      WHERE [Rents].[Tenant_ID] = :TID AND [Rents].[Unit_ID] = :UID
      UNION ALL
      SELECT [Charges].[ID], 0, [Charges].[ChargeNum], [Charges].[Amount],
             [Charges].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                            WHERE [PaymentDetails].[Charges_ID] = [Charges].[ID]), 0),
             [Charges].[DueDate], [Charges].[Comment]
      FROM [Charges]
      WHERE [Charges].[Tenant_ID] = :TID AND [Charges].[Unit_ID] = :UID) AS [Docs]
ORDER BY [Docs].[DueDate], [Docs].[Invoice];
