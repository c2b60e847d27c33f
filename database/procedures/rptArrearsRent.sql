-- procedure: rptArrearsRent
-- param: AsOf datetime in
-- The rents of every tenant still owed as of the day, by property, tenant and date.
-- Worked out once: the rents and charges are two halves of one list.
WITH [Owing] AS (SELECT [Rent], [Doc_ID], SUM([Signed]) AS [AmtOutstanding] FROM [ArrearsEntries]
                 WHERE [EntryDate] <= :AsOf GROUP BY [Rent], [Doc_ID])
SELECT [Doc].[Name], [Doc].[TenantNumber], [Doc].[FirstName], [Doc].[LastName], [Doc].[Phone1], [Doc].[UnitNumber],
       [Doc].[Status], [Doc].[Invoice], [Doc].[InvDate], [Doc].[DueDate], [Doc].[Rent], [Doc].[Charge], [Doc].[Amount],
       [Owing].[AmtOutstanding]
FROM [ArrearsDocuments] [Doc]
INNER JOIN [Owing]
        ON [Owing].[Rent] = [Doc].[Rent] AND [Owing].[Doc_ID] = [Doc].[Doc_ID]
WHERE [Owing].[AmtOutstanding] > 0 AND [Doc].[InvDate] <= :AsOf AND [Doc].[Rent] = 1
ORDER BY [Doc].[Name], [Doc].[TenantNumber], [Doc].[InvDate], [Doc].[Invoice];
