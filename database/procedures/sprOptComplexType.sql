-- procedure: sprOptComplexType
SELECT [ID], [Code], [Name], [Active]
FROM [ComplexType]
ORDER BY COALESCE([Code], ''), [ID];
