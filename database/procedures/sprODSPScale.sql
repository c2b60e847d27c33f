-- procedure: sprODSPScale
SELECT [ID], [Individuals], [Rent], [Income]
FROM [ODSPScale]
ORDER BY [ID];
