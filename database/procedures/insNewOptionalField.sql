-- procedure: insNewOptionalField
-- param: Name varchar(50) in
-- param: Active smallint in
-- param: Required smallint in
-- param: FieldType smallint in
-- param: DataType smallint in
-- param: optList smallint in
-- param: optOrder int in
-- param: TableFrom smallint in
-- param: ID int out
INSERT INTO [OptionalFields] ([Name], [Active], [Required], [FieldType], [DataType], [optList], [optOrder], [TableFrom])
VALUES (:Name, :Active, :Required, :FieldType, :DataType, :optList, :optOrder, :TableFrom);
SET :ID = @@IDENTITY;
