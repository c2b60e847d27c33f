-- procedure: sprOptClientType
SELECT [ID], [Code], [Name], [Active]
FROM [ClientType]
ORDER BY COALESCE([Code], ''), [ID];
