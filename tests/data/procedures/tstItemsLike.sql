-- procedure: tstItemsLike
-- param: Pattern varchar(30) in
SELECT [ID], [Name] FROM [TstItem] WHERE [Name] LIKE :Pattern ORDER BY [Name];
