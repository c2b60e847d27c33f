-- procedure: sprOptionalFields
-- Sorted by what the lists show: codes, or names when the company shows names.
-- param: All bit in
-- param: Table smallint in
SELECT [ID], [Name], [Active], [Required], [FieldType], [DataType], [optList], [optOrder], [TableFrom],
    [RowVersion]
FROM [OptionalFields]
WHERE [TableFrom] = :Table
  AND (CAST(:All AS INTEGER) <> 0 OR [Active] <> 0)
ORDER BY COALESCE([optOrder], 0), [ID];
