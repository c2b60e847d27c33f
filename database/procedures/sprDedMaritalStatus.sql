-- procedure: sprDedMaritalStatus
SELECT [ID], [Code]
FROM [MaritalStatus]
WHERE [SmallDed] <> 0
ORDER BY COALESCE([Code], '') COLLATE NOCASE, COALESCE([Code], '') COLLATE BINARY, [ID];
