-- procedure: sprPrepaymentInfo
-- param: RID int in
SELECT [PrePayNumber] AS [RecNum], [PrePayDate] AS [RecDate], [Amount]
FROM [Prepayments]
WHERE [ID] = :RID;
