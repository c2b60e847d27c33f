-- procedure: sprOptBankAct
SELECT [ID], [Code], [Name], [Active]
FROM [Bank]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
