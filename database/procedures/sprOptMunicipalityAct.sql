-- procedure: sprOptMunicipalityAct
SELECT [ID], [Code], [Name], [Active]
FROM [Municipality]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
