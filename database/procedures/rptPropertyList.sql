-- procedure: rptPropertyList
-- param: Active int in
-- Every property, or the active ones only when Active is not 0, by name.
SELECT [Number], [Name], [City], [Municipality], [Area]
FROM [PropertyReportRows]
WHERE :Active = 0 OR [Active] <> 0
ORDER BY [Name] COLLATE NOCASE NULLS FIRST, [Name] COLLATE BINARY, [Number] COLLATE NOCASE, [Number] COLLATE BINARY;
