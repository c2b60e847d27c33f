-- procedure: sprPropertyTreeAct
SELECT [ID], [Number], [Name] FROM [Property] WHERE [Active] <> 0 ORDER BY [Number], [ID];
