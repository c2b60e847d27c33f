-- procedure: sprOptRentalType
SELECT [ID], [Code], [Name], [Active]
FROM [RentalType]
ORDER BY COALESCE([Code], ''), [ID];
