-- procedure: updIncomeField
-- param: FieldName varchar(50) in
-- param: Type smallint in
-- param: Active smallint in
-- param: ID int in
UPDATE [IncomeField] SET [FieldName] = :FieldName, [Type] = :Type, [Active] = :Active
WHERE [ID] = :ID;
