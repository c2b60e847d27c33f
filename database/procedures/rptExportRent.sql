-- procedure: rptExportRent
-- param: BID int in
-- The rents of one exported batch, each with its batch's entries and total, by batch and document number.
SELECT [Lines].[BaType], [Lines].[BaNumber], [Lines].[BaDate], [Totals].[Entries], [Totals].[Total],
       [Lines].[DocNum] AS [RentNum], [Lines].[DocType] AS [PaymentType], [Lines].[Amount], [Lines].[DocDate] AS [RentDate], [Lines].[Payor], [Lines].[Comment],
       [Lines].[TenantNumber], [Lines].[FirstName], [Lines].[LastName], [Lines].[Property], [Lines].[UnitNumber]
FROM [ExportedBatchLines] [Lines]
INNER JOIN [ExportedBatchTotals] [Totals] ON [Totals].[Kind] = [Lines].[Kind] AND [Totals].[APBatch_ID] = [Lines].[APBatch_ID]
WHERE [Lines].[Kind] = 'Rent' AND [Lines].[APBatch_ID] = :BID
ORDER BY [Lines].[BaDate], [Lines].[BaNumber], [Lines].[DocNum] COLLATE NOCASE, [Lines].[DocNum] COLLATE BINARY;
