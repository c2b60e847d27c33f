-- procedure: sprOptRelationshipAct
SELECT [ID], [Code], [Name], [Active]
FROM [Relationship]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
