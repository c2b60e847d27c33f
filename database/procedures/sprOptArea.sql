-- procedure: sprOptArea
SELECT [ID], [Code], [Name], [Active]
FROM [Area]
ORDER BY COALESCE([Code], ''), [ID];
