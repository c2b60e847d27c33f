-- procedure: sprOptMarital
SELECT [ID], [Code], [Name], [Active]
FROM [MaritalStatus]
ORDER BY COALESCE([Code], ''), [ID];
