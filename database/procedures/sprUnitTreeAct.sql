-- procedure: sprUnitTreeAct
-- Deleted (3) and Inactive (5) units are left out.
SELECT [Unit].[Property_ID], [Unit].[ID], [Unit].[UnitNumber]
FROM [Unit]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
WHERE [Property].[Active] <> 0 AND [Unit].[Status] NOT IN (3, 5)
ORDER BY [Unit].[Property_ID], [Unit].[UOrder], [Unit].[ID];
