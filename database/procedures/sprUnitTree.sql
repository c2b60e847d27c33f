-- procedure: sprUnitTree
-- Only units of properties the property tree lists, each property's units in their order.
SELECT [Unit].[Property_ID], [Unit].[ID], [Unit].[UnitNumber]
FROM [Unit]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
WHERE [Property].[Active] <> 0
ORDER BY [Unit].[Property_ID], [Unit].[UOrder], [Unit].[ID];
