-- procedure: sprOptAreaAct
SELECT [ID], [Code], [Name], [Active]
FROM [Area]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
