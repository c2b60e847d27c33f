-- procedure: rptODSPScale
-- The ODSP rent scale in entry order.
SELECT [Individuals], [Rent], [Income]
FROM [ODSPScale]
ORDER BY [ID];
