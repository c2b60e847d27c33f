-- procedure: sprUnitTreeProperty
-- param: PID int in
-- param: ListAll int in
-- One property's unit nodes, read when its node opens, in their order: every unit when
-- ListAll is 1, else without the deleted (3) and inactive (5) ones, as sprUnitTreeAct.
SELECT [Unit].[Property_ID], [Unit].[ID], [Unit].[UnitNumber]
FROM [Unit]
WHERE [Unit].[Property_ID] = :PID AND (:ListAll = 1 OR [Unit].[Status] NOT IN (3, 5))
ORDER BY [Unit].[UOrder], [Unit].[ID];
