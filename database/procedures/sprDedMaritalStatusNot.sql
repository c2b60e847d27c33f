-- procedure: sprDedMaritalStatusNot
SELECT [ID], [Code], [Name]
FROM [MaritalStatus]
WHERE COALESCE([SmallDed], 0) = 0
ORDER BY COALESCE([Code], '') COLLATE NOCASE, COALESCE([Code], '') COLLATE BINARY, [ID];
