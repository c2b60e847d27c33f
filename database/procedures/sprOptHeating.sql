-- procedure: sprOptHeating
SELECT [ID], [Code], [Name], [Active]
FROM [HeatingType]
ORDER BY COALESCE([Code], ''), [ID];
