-- What every rent and charge of a tenancy still owes: its amount less every allocation row
-- that paid it. A rent row names its rent (RentInv), a charge row its charge (ChaInv).
CREATE VIEW [DocumentsOwed] AS
SELECT 0 AS [ChaInv], [Rents].[ID] AS [RentInv], [Rents].[Tenant_ID], [Rents].[Unit_ID], [Rents].[Paid],
       [Rents].[RentNum] AS [Invoice], [Rents].[Amount],
       [Rents].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                    WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID]), 0) AS [AmtOutstanding],
       [Rents].[DueDate], [Rents].[Comment]
FROM [Rents]
UNION ALL
SELECT [Charges].[ID], 0, [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[Paid], [Charges].[ChargeNum],
       [Charges].[Amount],
       [Charges].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                      WHERE [PaymentDetails].[Charges_ID] = [Charges].[ID]), 0),
       [Charges].[DueDate], [Charges].[Comment]
FROM [Charges];
