-- procedure: sprOptChargeTypeAct
SELECT [ID], [Code], [Name], [Active], [GLAccount]
FROM [ChargeType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
