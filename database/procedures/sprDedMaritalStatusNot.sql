-- procedure: sprDedMaritalStatusNot
SELECT [ID], [Code], [Name]
FROM [MaritalStatus]
WHERE COALESCE([SmallDed], 0) = 0
ORDER BY COALESCE([Code], ''), [ID];
