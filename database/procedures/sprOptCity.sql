-- procedure: sprOptCity
SELECT [ID], [Code], [Name], [Active]
FROM [City]
ORDER BY COALESCE([Code], ''), [ID];
