-- procedure: sprOptRelationship
-- Sorted by what the lists show: codes, or names when the company shows names.
SELECT [ID], [Code], [Name], [Active]
FROM [Relationship]
ORDER BY (CASE WHEN (SELECT [G_Option] FROM [Defaults] WHERE [ID] = 1) = 0
    THEN COALESCE([Code], '') ELSE COALESCE([Name], '') END) COLLATE NOCASE,
    (CASE WHEN (SELECT [G_Option] FROM [Defaults] WHERE [ID] = 1) = 0
    THEN COALESCE([Code], '') ELSE COALESCE([Name], '') END) COLLATE BINARY, [ID];
