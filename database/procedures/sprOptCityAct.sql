-- procedure: sprOptCityAct
SELECT [ID], [Code], [Name], [Active]
FROM [City]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
