-- procedure: sprOptMaintType
SELECT [ID], [Code], [Name], [Active]
FROM [MaintenanceType]
ORDER BY COALESCE([Code], ''), [ID];
