-- What a rent or charge still owes is found through the allocations naming it. An allocation
-- names either a rent or a charge (the other 0): indexing only those that name one keeps each
-- look-up a single probe, also after the database has been analysed.
CREATE INDEX [IX_PaymentDetails_RentSet] ON [PaymentDetails] ([Rents_ID]) WHERE [Rents_ID] <> 0;
CREATE INDEX [IX_PaymentDetails_ChargeSet] ON [PaymentDetails] ([Charges_ID]) WHERE [Charges_ID] <> 0;

DROP VIEW [DocumentsOwed];

-- What every rent and charge of a tenancy still owes: its amount less every allocation row
-- that paid it. A rent row names its rent (RentInv), a charge row its charge (ChaInv); InvDate
-- is the date it was issued.
CREATE VIEW [DocumentsOwed] AS
SELECT 0 AS [ChaInv], [Rents].[ID] AS [RentInv], [Rents].[Tenant_ID], [Rents].[Unit_ID], [Rents].[Paid],
       [Rents].[RentNum] AS [Invoice], [Rents].[Amount],
       [Rents].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                    WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID]
                                      AND [PaymentDetails].[Rents_ID] <> 0), 0) AS [AmtOutstanding],
       [Rents].[DueDate], [Rents].[Comment], [Rents].[RentDate] AS [InvDate]
FROM [Rents]
UNION ALL
SELECT [Charges].[ID], 0, [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[Paid], [Charges].[ChargeNum],
       [Charges].[Amount],
       [Charges].[Amount] - COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
                                      WHERE [PaymentDetails].[Charges_ID] = [Charges].[ID]
                                        AND [PaymentDetails].[Charges_ID] <> 0), 0),
       [Charges].[DueDate], [Charges].[Comment], [Charges].[ChargeDate]
FROM [Charges];
