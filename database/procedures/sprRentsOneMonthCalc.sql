-- procedure: sprRentsOneMonthCalc
-- param: DateTo datetime in
-- param: ROrder tinyint in
-- The tenancies that may hold their unit on a day of the month ending DateTo, whatever their
-- status: moved in by the month's end and not moved out before the month began, a Past one
-- without a move-out made Past in the month or later, and one that stayed in its unit before
-- (the tenant moved away and back). A Current tenancy comes whatever its move-out, so that the
-- run can name one whose move-out has passed. Order 0 tenant number, 1 last name, 2 property
-- and unit. Which days each holds and what it owes for them is the program's to work out.
SELECT [People].[Tenant_ID], [People].[Unit_ID], [People].[TenantNumber], [People].[FirstName], [People].[LastName],
       [People].[Phone1], [People].[PropName] AS [Name], [People].[Property_ID] AS [PropID], [People].[UnitNumber]
FROM [TenancyPeople] [People]
INNER JOIN [TenantUnit] [Row] ON [Row].[ID] = [People].[TenantUnit_ID]
WHERE [People].[Status] IN (0, 1, 2, 3)
  AND ((([People].[MoveIn] IS NULL OR [People].[MoveIn] <= :DateTo)
        AND ([People].[Status] = 0
             OR ([People].[Status] <> 1 AND ([People].[MoveOut] IS NULL OR [People].[MoveOut] < '1900-01-01'))
             OR SUBSTR(CAST([People].[MoveOut] AS VARCHAR(30)), 1, 7) >= SUBSTR(CAST(:DateTo AS VARCHAR(30)), 1, 7)
             OR ([People].[Status] = 1 AND ([People].[MoveOut] IS NULL OR [People].[MoveOut] < '1900-01-01')
                 AND SUBSTR(CAST([Row].[StatusChange] AS VARCHAR(30)), 1, 7) >= SUBSTR(CAST(:DateTo AS VARCHAR(30)), 1, 7))))
       OR EXISTS (SELECT 1 FROM [TenancyStay] [Stay]
                  WHERE [Stay].[Tenant_ID] = [People].[Tenant_ID] AND [Stay].[Unit_ID] = [People].[Unit_ID]))
ORDER BY (CASE WHEN :ROrder = 0 THEN [People].[TenantNumber] WHEN :ROrder = 1 THEN [People].[LastName]
               ELSE [People].[PropNumber] END) COLLATE NOCASE NULLS FIRST,
         (CASE WHEN :ROrder = 0 THEN [People].[TenantNumber] WHEN :ROrder = 1 THEN [People].[LastName]
               ELSE [People].[PropNumber] END) COLLATE BINARY,
         (CASE WHEN :ROrder = 1 THEN [People].[FirstName] ELSE '' END) COLLATE NOCASE NULLS FIRST,
         (CASE WHEN :ROrder = 1 THEN [People].[FirstName] ELSE '' END) COLLATE BINARY,
         CASE WHEN :ROrder = 2 THEN [People].[UOrder] ELSE 0 END, [People].[UnitNumber] COLLATE NOCASE,
         [People].[UnitNumber] COLLATE BINARY, [People].[TenantNumber] COLLATE NOCASE, [People].[TenantNumber] COLLATE BINARY;
