-- procedure: sprOptUnitTypeAct
SELECT [ID], [Code], [Name], [Active]
FROM [UnitType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
