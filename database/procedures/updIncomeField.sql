-- procedure: updIncomeField
-- param: FieldName varchar(50) in
-- param: Type smallint in
-- param: Active smallint in
-- param: ID int in
-- param: RowVersion int in
-- Changes the row only while it still has the version it was read with.
UPDATE [IncomeField] SET [FieldName] = :FieldName, [Type] = :Type, [Active] = :Active,
    [RowVersion] = [RowVersion] + 1
WHERE [ID] = :ID AND [RowVersion] = :RowVersion;
