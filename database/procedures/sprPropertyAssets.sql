-- procedure: sprPropertyAssets
-- param: PID int in
SELECT [ID], [Property_ID], [Asset], [SerialNum], [Amount], [DatePurchase], [Comment]
FROM [PropertyAssets] WHERE [Property_ID] = :PID ORDER BY [ID];
