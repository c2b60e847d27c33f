-- procedure: rptPreRentOptFields
-- param: TID int in
-- param: UID int in
-- The optional-field values of the tenant's unit; "YesNo" reads "True" for a ticked box.
-- A field without an order counts as order 0, as the fields' own screen shows it.
SELECT [OptionalFields].[Name], [OptionalFields].[FieldType],
       CASE WHEN [UnitOptionalFields].[FieldData1] <> 0 THEN 'True' ELSE 'False' END AS [YesNo],
       [UnitOptionalFields].[FieldData2] AS [Value]
FROM [UnitOptionalFields]
INNER JOIN [OptionalFields] ON [OptionalFields].[ID] = [UnitOptionalFields].[OptionalFields_ID]
WHERE [UnitOptionalFields].[Unit_ID] = :UID
  AND EXISTS (SELECT 1 FROM [TenantUnit] WHERE [TenantUnit].[Unit_ID] = :UID AND [TenantUnit].[Tenant_ID] = :TID)
ORDER BY COALESCE([OptionalFields].[optOrder], 0), [OptionalFields].[ID];
