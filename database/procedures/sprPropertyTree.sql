-- procedure: sprPropertyTree
SELECT [ID], [Number], [Name] FROM [Property] ORDER BY [Number] COLLATE NOCASE, [Number] COLLATE BINARY, [ID];
