-- procedure: sprOptionalFieldsProperty
-- param: PID int in
-- Active definitions in their order, each with this record's value row when it has one.
SELECT [OptionalFields].[ID], [OptionalFields].[Name], [OptionalFields].[Required], [OptionalFields].[FieldType],
       [OptionalFields].[DataType], [OptionalFields].[optList],
       [PropertyOptionalFields].[FieldData1], [PropertyOptionalFields].[FieldData2],
       [PropertyOptionalFields].[OptionalFields_ID], [PropertyOptionalFields].[Property_ID]
FROM [OptionalFields]
LEFT OUTER JOIN [PropertyOptionalFields] ON [PropertyOptionalFields].[OptionalFields_ID] = [OptionalFields].[ID]
    AND [PropertyOptionalFields].[Property_ID] = :PID
WHERE [OptionalFields].[TableFrom] = 0 AND [OptionalFields].[Active] <> 0
ORDER BY COALESCE([OptionalFields].[optOrder], 0), [OptionalFields].[ID];
