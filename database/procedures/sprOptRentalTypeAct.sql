-- procedure: sprOptRentalTypeAct
SELECT [ID], [Code], [Name], [Active]
FROM [RentalType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
