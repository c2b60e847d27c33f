-- procedure: rptOWScales
-- The OW single and other scales side by side, line by line.
SELECT [SiIndiv], [SiRent], [SiInco], [Individuals], [Rent], [Income]
FROM [OWScaleLines]
ORDER BY [Line];
