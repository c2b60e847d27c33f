-- procedure: sprDedMaritalStatus
SELECT [ID], [Code]
FROM [MaritalStatus]
WHERE [SmallDed] <> 0
ORDER BY COALESCE([Code], ''), [ID];
