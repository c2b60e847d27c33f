-- procedure: sprOptProvince
SELECT [ID], [Code], [Name], [Active]
FROM [Province]
ORDER BY COALESCE([Code], ''), [ID];
