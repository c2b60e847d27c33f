-- procedure: sprOptRelationship
SELECT [ID], [Code], [Name], [Active]
FROM [Relationship]
ORDER BY COALESCE([Code], ''), [ID];
