-- procedure: sprOptCountryAct
SELECT [ID], [Code], [Name], [Active]
FROM [Country]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
