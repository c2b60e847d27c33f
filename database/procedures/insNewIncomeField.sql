-- procedure: insNewIncomeField
-- param: FieldName varchar(50) in
-- param: Type smallint in
-- param: Active smallint in
-- param: ID int out
INSERT INTO [IncomeField] ([FieldName], [Type], [Active]) VALUES (:FieldName, :Type, :Active);
SET :ID = @@IDENTITY;
