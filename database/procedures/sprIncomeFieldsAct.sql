-- procedure: sprIncomeFieldsAct
SELECT [ID], [FieldName], [Type], [Active], [RowVersion]
FROM [IncomeField]
WHERE [Active] <> 0
ORDER BY [ID];
