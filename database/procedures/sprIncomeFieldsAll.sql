-- procedure: sprIncomeFieldsAll
SELECT [ID], [FieldName], [Type], [Active]
FROM [IncomeField]
ORDER BY [ID];
