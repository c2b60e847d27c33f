-- procedure: sprOptProvinceAct
SELECT [ID], [Code], [Name], [Active]
FROM [Province]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
