-- procedure: sprOWOtherScale
SELECT [ID], [Individuals], [Rent], [Income]
FROM [OWOtherScale]
ORDER BY [ID];
