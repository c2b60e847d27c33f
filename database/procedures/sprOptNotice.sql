-- procedure: sprOptNotice
SELECT [ID], [Code], [Name], [Active]
FROM [NoticeType]
ORDER BY COALESCE([Code], ''), [ID];
