-- procedure: sprOWSingleScale
SELECT [ID], [Individuals], [Rent], [Income]
FROM [OWSingleScale]
ORDER BY [ID];
