-- procedure: sprOptHeatingAct
SELECT [ID], [Code], [Name], [Active]
FROM [HeatingType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
