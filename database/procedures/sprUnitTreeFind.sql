-- procedure: sprUnitTreeFind
-- param: Pattern varchar(250) in
-- param: ListAll int in
-- The first unit node, in the unit tree's order (properties by number, then each one's
-- units in their places), whose number is like the pattern (case aside, ! escaping the
-- wildcards): Jump To finds a unit without reading every unit.
SELECT [Unit].[Property_ID], [Unit].[ID], [Unit].[UnitNumber]
FROM [Unit]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
WHERE [Property].[Active] <> 0 AND (:ListAll = 1 OR [Unit].[Status] NOT IN (3, 5))
  AND [Unit].[UnitNumber] LIKE :Pattern ESCAPE '!'
ORDER BY [Property].[Number] COLLATE NOCASE, [Property].[Number] COLLATE BINARY, [Property].[ID], [Unit].[UOrder], [Unit].[ID]
LIMIT 1;
