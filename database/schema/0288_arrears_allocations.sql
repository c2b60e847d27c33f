-- The arrears report totals only what payments took from each document as of the day and
-- joins that to the documents, instead of grouping every document with its payments first.
-- What a document still owes stays one definition: its amount and the allocations below.
DROP VIEW [ArrearsEntries];

-- Each payment applied to a rent or charge, on the payment's date, for minus what it took.
CREATE VIEW [ArrearsAllocations] AS
SELECT 1 AS [Rent], [PaymentDetails].[Rents_ID] AS [Doc_ID], [Payments].[PayDate] AS [EntryDate],
       -[PaymentDetails].[AMOUNT] AS [Signed]
FROM [PaymentDetails]
INNER JOIN [Payments] ON [Payments].[ID] = [PaymentDetails].[Payments_ID]
WHERE [PaymentDetails].[Rents_ID] <> 0
UNION ALL
SELECT 0, [PaymentDetails].[Charges_ID], [Payments].[PayDate], -[PaymentDetails].[AMOUNT]
FROM [PaymentDetails]
INNER JOIN [Payments] ON [Payments].[ID] = [PaymentDetails].[Payments_ID]
WHERE [PaymentDetails].[Charges_ID] <> 0;

-- What a tenancy's rents and charges owe: each document on its own date for its amount, and
-- its allocations. What a document still owes as of a day is the sum of its entries dated on
-- or before that day.
CREATE VIEW [ArrearsEntries] AS
SELECT 1 AS [Rent], [Rents].[ID] AS [Doc_ID], [Rents].[RentDate] AS [EntryDate], [Rents].[Amount] AS [Signed]
FROM [Rents]
UNION ALL
SELECT 0, [Charges].[ID], [Charges].[ChargeDate], [Charges].[Amount]
FROM [Charges]
UNION ALL
SELECT [Rent], [Doc_ID], [EntryDate], [Signed] FROM [ArrearsAllocations];
