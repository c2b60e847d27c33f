-- procedure: sprOptMunicipality
SELECT [ID], [Code], [Name], [Active]
FROM [Municipality]
ORDER BY COALESCE([Code], ''), [ID];
