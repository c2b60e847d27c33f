-- procedure: sprRentsOneMonthCalc
-- param: DateTo datetime in
-- param: ROrder tinyint in
-- The tenancies due a rent for the month ending DateTo: current, under notice or moving in,
-- moved in by the month's end and not moved out before the month began. Order 0 tenant
-- number, 1 last name, 2 property and unit.
SELECT [Tenant_ID], [Unit_ID], [TenantNumber], [FirstName], [LastName], [Phone1], [MoveIn] AS [StartDate],
       [MoveOut] AS [EndDate], [Status], [Rent], [PropName] AS [Name], [UnitNumber]
FROM [TenancyPeople]
WHERE [Status] IN (0, 2, 3) AND ([MoveIn] IS NULL OR [MoveIn] <= :DateTo)
  AND ([MoveOut] IS NULL OR [MoveOut] < '1900-01-01'
       OR SUBSTR(CAST([MoveOut] AS VARCHAR(30)), 1, 7) >= SUBSTR(CAST(:DateTo AS VARCHAR(30)), 1, 7))
ORDER BY CASE WHEN :ROrder = 0 THEN [TenantNumber] WHEN :ROrder = 1 THEN [LastName] ELSE [PropNumber] END,
         CASE WHEN :ROrder = 1 THEN [FirstName] ELSE '' END,
         CASE WHEN :ROrder = 2 THEN [UOrder] ELSE 0 END, [UnitNumber], [TenantNumber];
