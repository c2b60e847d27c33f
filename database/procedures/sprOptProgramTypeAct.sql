-- procedure: sprOptProgramTypeAct
SELECT [ID], [Code], [Name], [Active]
FROM [ProgramType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
