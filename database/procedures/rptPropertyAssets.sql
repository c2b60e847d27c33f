-- procedure: rptPropertyAssets
-- param: PID int in
-- param: Active bit in
-- The assets of a property (0: of every property), of active properties only when Active is set.
SELECT [Property].[Number], [Property].[Name], [Property].[AssessedValue], [Property].[AssessDate],
       [PropertyAssets].[Asset], [PropertyAssets].[SerialNum], [PropertyAssets].[Amount],
       [PropertyAssets].[DatePurchase], [PropertyAssets].[Comment]
FROM [PropertyAssets]
INNER JOIN [Property] ON [Property].[ID] = [PropertyAssets].[Property_ID]
WHERE (:PID = 0 OR [Property].[ID] = :PID) AND (:Active = 0 OR [Property].[Active] <> 0)
ORDER BY [Property].[Name] COLLATE NOCASE NULLS FIRST, [Property].[Name] COLLATE BINARY, [Property].[Number] COLLATE NOCASE,
         [Property].[Number] COLLATE BINARY, [PropertyAssets].[ID];
