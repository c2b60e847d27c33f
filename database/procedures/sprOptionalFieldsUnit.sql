-- procedure: sprOptionalFieldsUnit
-- param: UID int in
-- Active definitions in their order, each with this record's value row when it has one.
SELECT [OptionalFields].[ID], [OptionalFields].[Name], [OptionalFields].[Required], [OptionalFields].[FieldType],
       [OptionalFields].[DataType], [OptionalFields].[optList],
       [UnitOptionalFields].[FieldData1], [UnitOptionalFields].[FieldData2],
       [UnitOptionalFields].[OptionalFields_ID], [UnitOptionalFields].[Unit_ID]
FROM [OptionalFields]
LEFT OUTER JOIN [UnitOptionalFields] ON [UnitOptionalFields].[OptionalFields_ID] = [OptionalFields].[ID]
    AND [UnitOptionalFields].[Unit_ID] = :UID
WHERE [OptionalFields].[TableFrom] = 1 AND [OptionalFields].[Active] <> 0
ORDER BY COALESCE([OptionalFields].[optOrder], 0), [OptionalFields].[ID];
