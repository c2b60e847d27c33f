-- procedure: sprOptProgramType
SELECT [ID], [Code], [Name], [Active]
FROM [ProgramType]
ORDER BY COALESCE([Code], ''), [ID];
