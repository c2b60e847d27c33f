-- procedure: sprChargeRevAcct
SELECT [ChargeType].[ID], [ChargeRevAccount].[RevAccount]
FROM [ChargeType]
LEFT OUTER JOIN [ChargeRevAccount] ON [ChargeRevAccount].[ChargeType_ID] = [ChargeType].[ID]
ORDER BY [ChargeType].[ID];
