-- procedure: rptIncomeFields
-- The income fields, active or not, by name.
SELECT [FieldName], [Type], [Active]
FROM [IncomeField]
ORDER BY [FieldName] COLLATE NOCASE NULLS FIRST, [FieldName] COLLATE BINARY, [ID];
