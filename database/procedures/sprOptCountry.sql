-- procedure: sprOptCountry
SELECT [ID], [Code], [Name], [Active]
FROM [Country]
ORDER BY COALESCE([Code], ''), [ID];
