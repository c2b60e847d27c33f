-- procedure: sprPropertyTree
SELECT [ID], [Number], [Name] FROM [Property] ORDER BY [Number], [ID];
