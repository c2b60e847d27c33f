-- procedure: sprOptBank
SELECT [ID], [Code], [Name], [Active]
FROM [Bank]
ORDER BY COALESCE([Code], ''), [ID];
