-- procedure: updOptionalField
-- param: Name varchar(50) in
-- param: Active smallint in
-- param: Required smallint in
-- param: FieldType smallint in
-- param: DataType smallint in
-- param: optList smallint in
-- param: optOrder int in
-- param: ID int in
-- param: RowVersion int in
-- A definition's table is set once, when it is added. The row changes only while it still
-- has the version it was read with.
UPDATE [OptionalFields] SET [Name] = :Name, [Active] = :Active, [Required] = :Required,
    [FieldType] = :FieldType, [DataType] = :DataType, [optList] = :optList, [optOrder] = :optOrder,
    [RowVersion] = [RowVersion] + 1
WHERE [ID] = :ID AND [RowVersion] = :RowVersion;
