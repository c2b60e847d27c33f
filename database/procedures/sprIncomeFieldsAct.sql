-- procedure: sprIncomeFieldsAct
SELECT [ID], [FieldName], [Type], [Active]
FROM [IncomeField]
WHERE [Active] <> 0
ORDER BY [ID];
