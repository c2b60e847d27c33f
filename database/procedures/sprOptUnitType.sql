-- procedure: sprOptUnitType
SELECT [ID], [Code], [Name], [Active]
FROM [UnitType]
ORDER BY COALESCE([Code], ''), [ID];
