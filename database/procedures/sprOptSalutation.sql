-- procedure: sprOptSalutation
SELECT [ID], [Code], [Name], [Active]
FROM [Salutation]
ORDER BY COALESCE([Code], ''), [ID];
