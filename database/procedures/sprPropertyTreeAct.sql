-- procedure: sprPropertyTreeAct
SELECT [ID], [Number], [Name] FROM [Property] WHERE [Active] <> 0 ORDER BY [Number] COLLATE NOCASE, [Number] COLLATE BINARY, [ID];
