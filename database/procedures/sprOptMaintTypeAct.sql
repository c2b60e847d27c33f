-- procedure: sprOptMaintTypeAct
SELECT [ID], [Code], [Name], [Active]
FROM [MaintenanceType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
