-- procedure: sprOptNoticeAct
SELECT [ID], [Code], [Name], [Active]
FROM [NoticeType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
