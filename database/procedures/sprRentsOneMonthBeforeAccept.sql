-- procedure: sprRentsOneMonthBeforeAccept
-- param: DateFrom datetime in
-- param: DateTo datetime in
-- The rents a month's rent run proposes: one row per tenancy current, under notice or moving
-- in that runs in the month from DateFrom to DateTo, with its monthly rent.
SELECT [TenantNumber], [LastName], [FirstName], [Phone1], [UnitNumber], [Property_ID] AS [PropID], [PropName] AS [Name],
       [MoveIn] AS [StartDate], [MoveOut] AS [EndDate], [Rent], [Rent] AS [Amount]
FROM [TenancyPeople]
WHERE [Status] IN (0, 2, 3) AND ([MoveIn] IS NULL OR [MoveIn] <= :DateTo)
  AND ([MoveOut] IS NULL OR [MoveOut] < '1900-01-01' OR [MoveOut] >= :DateFrom)
ORDER BY [TenantNumber];
