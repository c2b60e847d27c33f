-- procedure: sprOptMaritalAct
SELECT [ID], [Code], [Name], [Active]
FROM [MaritalStatus]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
