-- procedure: sprOptSalutationAct
SELECT [ID], [Code], [Name], [Active]
FROM [Salutation]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
