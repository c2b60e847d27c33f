-- procedure: sprPaymentInfo
-- param: RID int in
SELECT [PaymentNum] AS [RecNum], [PayDate] AS [RecDate], [Amount]
FROM [Payments]
WHERE [ID] = :RID;
