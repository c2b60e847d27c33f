-- procedure: rptReceiptArrears
-- param: TID int in
-- The rents and charges a tenant still owes, oldest first.
SELECT [Owed].[Invoice], [Owed].[Comment], COALESCE([Rents].[RentDate], [Charges].[ChargeDate]) AS [InvDate],
       [Owed].[DueDate], CASE WHEN [Owed].[RentInv] <> 0 THEN 1 ELSE 0 END AS [Rent],
       CASE WHEN [Owed].[ChaInv] <> 0 THEN 1 ELSE 0 END AS [Charge], [Owed].[Amount], [Owed].[AmtOutstanding]
FROM [DocumentsOwed] [Owed]
LEFT OUTER JOIN [Rents] ON [Rents].[ID] = [Owed].[RentInv] AND [Owed].[RentInv] <> 0
LEFT OUTER JOIN [Charges] ON [Charges].[ID] = [Owed].[ChaInv] AND [Owed].[ChaInv] <> 0
WHERE [Owed].[Tenant_ID] = :TID AND [Owed].[AmtOutstanding] > 0
ORDER BY COALESCE([Rents].[RentDate], [Charges].[ChargeDate]) NULLS FIRST, [Owed].[Invoice] COLLATE NOCASE, [Owed].[Invoice] COLLATE BINARY;
