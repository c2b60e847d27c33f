-- procedure: rptArrearsRentTent
-- param: TID int in
-- param: AsOf datetime in
-- The rents of one tenant still owed as of the day, by property, tenant and date.
-- Worked out once: the rents and charges are two halves of one list. Only the allocations
-- are totalled; a document's own amount is added to them after the join.
WITH [Paid] AS (SELECT [Rent], [Doc_ID], CAST(SUM([Signed]) AS BIGINT) AS [Signed] FROM [ArrearsAllocations]
                WHERE [EntryDate] <= :AsOf GROUP BY [Rent], [Doc_ID])
SELECT [Doc].[Name], [Doc].[TenantNumber], [Doc].[FirstName], [Doc].[LastName], [Doc].[Phone1], [Doc].[UnitNumber],
       [Doc].[Status], [Doc].[Invoice], [Doc].[InvDate], [Doc].[DueDate], [Doc].[Rent], [Doc].[Charge], [Doc].[Amount],
       [Doc].[Amount] + COALESCE([Paid].[Signed], 0) AS [AmtOutstanding]
FROM [ArrearsDocuments] [Doc]
LEFT OUTER JOIN [Paid] ON [Paid].[Rent] = [Doc].[Rent] AND [Paid].[Doc_ID] = [Doc].[Doc_ID]
WHERE [Doc].[Amount] + COALESCE([Paid].[Signed], 0) > 0 AND [Doc].[InvDate] <= :AsOf AND [Doc].[Rent] = 1 AND [Doc].[Tenant_ID] = :TID
ORDER BY [Doc].[Name] COLLATE NOCASE, [Doc].[Name] COLLATE BINARY, [Doc].[TenantNumber] COLLATE NOCASE, [Doc].[TenantNumber] COLLATE BINARY, [Doc].[InvDate], [Doc].[Invoice] COLLATE NOCASE, [Doc].[Invoice] COLLATE BINARY;
