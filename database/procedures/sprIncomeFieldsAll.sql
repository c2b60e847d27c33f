-- procedure: sprIncomeFieldsAll
SELECT [ID], [FieldName], [Type], [Active], [RowVersion]
FROM [IncomeField]
ORDER BY [ID];
