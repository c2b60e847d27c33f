-- procedure: rptUnitHistory
-- param: UID int in
-- param: PID int in
-- The tenancies of a unit of the property (0: of each of its units), oldest move-in first.
SELECT [People].[UnitNumber], [People].[PropName] AS [Property], [People].[TenantNumber], [People].[FirstName],
       [People].[LastName], [People].[MoveIn], [People].[MoveOut], [TenantUnit].[MOReason], [TenantUnit].[MODetail],
       [People].[MoveOut] AS [ResponsibilityDate], [People].[Rent], [People].[Status]
FROM [TenancyPeople] [People]
INNER JOIN [TenantUnit] ON [TenantUnit].[ID] = [People].[TenantUnit_ID]
WHERE [People].[Property_ID] = :PID AND (:UID = 0 OR [People].[Unit_ID] = :UID)
ORDER BY [People].[UOrder], [People].[UnitNumber] COLLATE NOCASE, [People].[UnitNumber] COLLATE BINARY, [People].[MoveIn] NULLS FIRST,
         [People].[TenantNumber] COLLATE NOCASE, [People].[TenantNumber] COLLATE BINARY;
