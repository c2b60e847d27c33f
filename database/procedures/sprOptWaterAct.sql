-- procedure: sprOptWaterAct
SELECT [ID], [Code], [Name], [Active]
FROM [WaterSupply]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
