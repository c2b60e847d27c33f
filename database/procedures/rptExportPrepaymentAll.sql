-- procedure: rptExportPrepaymentAll
-- param: From datetime in
-- param: To datetime in
-- The prepayments of the batches exported from From to To, each with its batch's entries and total, by batch and document number.
SELECT [Lines].[BaType], [Lines].[BaNumber], [Lines].[BaDate], [Totals].[Entries], [Totals].[Total],
       [Lines].[DocNum] AS [PrePayNumber], [Lines].[DocType] AS [PaymentType], [Lines].[Amount], [Lines].[DocDate] AS [PrePayDate], [Lines].[Payor], [Lines].[Comment],
       [Lines].[TenantNumber], [Lines].[FirstName], [Lines].[LastName], [Lines].[Property], [Lines].[UnitNumber]
FROM [ExportedBatchLines] [Lines]
INNER JOIN [ExportedBatchTotals] [Totals] ON [Totals].[Kind] = [Lines].[Kind] AND [Totals].[APBatch_ID] = [Lines].[APBatch_ID]
WHERE [Lines].[Kind] = 'Prepayment' AND [Lines].[BaDate] >= :From AND [Lines].[BaDate] <= :To
ORDER BY [Lines].[BaDate], [Lines].[BaNumber], [Lines].[DocNum] COLLATE NOCASE, [Lines].[DocNum] COLLATE BINARY;
