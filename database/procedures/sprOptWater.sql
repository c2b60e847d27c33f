-- procedure: sprOptWater
SELECT [ID], [Code], [Name], [Active]
FROM [WaterSupply]
ORDER BY COALESCE([Code], ''), [ID];
