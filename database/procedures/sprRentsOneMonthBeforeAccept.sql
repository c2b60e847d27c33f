-- procedure: sprRentsOneMonthBeforeAccept
-- param: DateFrom datetime in
-- param: DateTo datetime in
-- The rents a month's rent run proposes: one row per tenancy current, under notice or moving
-- in that runs in the month from DateFrom to DateTo, with its monthly rent.
SELECT [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName], [Contact].[Phone1], [Unit].[UnitNumber],
       [Property].[ID] AS [PropID], [Property].[Name], [TenantUnit].[MoveIn] AS [StartDate],
       [TenantUnit].[MoveOut] AS [EndDate], [TenantUnit].[Rent], [TenantUnit].[Rent] AS [Amount]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [TenantUnit].[Status] IN (0, 2, 3)
  AND ([TenantUnit].[MoveIn] IS NULL OR [TenantUnit].[MoveIn] <= :DateTo)
  AND ([TenantUnit].[MoveOut] IS NULL OR [TenantUnit].[MoveOut] < '1900-01-01' OR [TenantUnit].[MoveOut] >= :DateFrom)
ORDER BY [Tenant].[TenantNumber];
