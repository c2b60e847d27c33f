-- procedure: sprOptLanguageAct
SELECT [ID], [Code], [Name], [Active]
FROM [Language]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
