-- procedure: sprOptClientTypeAct
SELECT [ID], [Code], [Name], [Active]
FROM [ClientType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
