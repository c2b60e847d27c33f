-- procedure: sprOptLanguage
SELECT [ID], [Code], [Name], [Active]
FROM [Language]
ORDER BY COALESCE([Code], ''), [ID];
