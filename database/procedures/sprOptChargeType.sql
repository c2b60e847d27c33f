-- procedure: sprOptChargeType
SELECT [ID], [Code], [Name], [Active], [GLAccount]
FROM [ChargeType]
ORDER BY COALESCE([Code], ''), [ID];
