-- procedure: sprPaymentApplyDocuments
-- param: TID int in
-- A tenant's prepayments and credit notes that still have money left to apply; what
-- was applied is what the apply-document payments spending each one add up to.
SELECT [Prepayments].[ID] AS [PPID], 0 AS [CNID], [Prepayments].[APDocNum],
       [Prepayments].[PrePayNumber] AS [DocNum], [Prepayments].[PrePayDate] AS [DocDate],
       [Prepayments].[Amount], COALESCE([Used].[Spent], 0) AS [AmtUsed],
       [Prepayments].[Amount] - COALESCE([Used].[Spent], 0) AS [AmtRemaining], [Prepayments].[Comment]
FROM [Prepayments]
LEFT OUTER JOIN (SELECT [Prepayments_ID], SUM([Amount]) AS [Spent] FROM [Payments]
                 WHERE [Prepayments_ID] <> 0 AND [Tenant_ID] = :TID GROUP BY [Prepayments_ID]) AS [Used]
    ON [Used].[Prepayments_ID] = [Prepayments].[ID]
WHERE [Prepayments].[Tenant_ID] = :TID
  AND [Prepayments].[Amount] - COALESCE([Used].[Spent], 0) > 0
UNION ALL
SELECT 0 AS [PPID], [CreditNotes].[ID] AS [CNID], [CreditNotes].[APDocNum],
       [CreditNotes].[CreditNumber] AS [DocNum], [CreditNotes].[CreditDate] AS [DocDate],
       [CreditNotes].[Amount], COALESCE([Used].[Spent], 0) AS [AmtUsed],
       [CreditNotes].[Amount] - COALESCE([Used].[Spent], 0) AS [AmtRemaining], [CreditNotes].[Comment]
FROM [CreditNotes]
LEFT OUTER JOIN (SELECT [CreditNotes_ID], SUM([Amount]) AS [Spent] FROM [Payments]
                 WHERE [CreditNotes_ID] <> 0 AND [Tenant_ID] = :TID GROUP BY [CreditNotes_ID]) AS [Used]
    ON [Used].[CreditNotes_ID] = [CreditNotes].[ID]
WHERE [CreditNotes].[Tenant_ID] = :TID
  AND [CreditNotes].[Amount] - COALESCE([Used].[Spent], 0) > 0
ORDER BY [DocDate], [DocNum];
