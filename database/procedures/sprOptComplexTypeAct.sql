-- procedure: sprOptComplexTypeAct
SELECT [ID], [Code], [Name], [Active]
FROM [ComplexType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
