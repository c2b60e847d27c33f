-- procedure: sprRentsOneMonth
-- param: DateFrom datetime in
-- param: DateTo datetime in
-- The month's rent lines: every tenancy due a rent for the month with its stored rent of the
-- month when there is one (ID Null when not), and every stored rent of the month whose
-- tenancy is no longer due one. What a tenancy without its rent owes is the program's to work
-- out.
SELECT [Rents].[ID], [People].[Tenant_ID], [People].[Unit_ID],
       COALESCE([Rents].[PaymentType_ID], [People].[PaymentType_ID]) AS [PaymentType_ID],
       [People].[TenantNumber], [People].[FirstName], [People].[LastName], [People].[Phone1],
       [PaymentType].[Code] AS [PayType], [Rents].[Amount],
       [People].[Status],
       (SELECT MAX([DueDay]) FROM [UnitPayment] WHERE [UnitPayment].[Tenant_ID] = [People].[Tenant_ID]
          AND [UnitPayment].[Unit_ID] = [People].[Unit_ID]) AS [DueDay],
       [Rents].[RentNum], [Rents].[RentDate], [Rents].[DueDate], [People].[PropName] AS [Name],
       [People].[Property_ID] AS [PropID], [Rents].[Comment],
       [People].[UnitNumber], [Rents].[Paid], [Rents].[Printed]
FROM [TenancyPeople] [People]
LEFT OUTER JOIN [Rents] ON [Rents].[Tenant_ID] = [People].[Tenant_ID] AND [Rents].[Unit_ID] = [People].[Unit_ID]
     AND [Rents].[RentDate] >= :DateFrom AND [Rents].[RentDate] <= :DateTo
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = COALESCE([Rents].[PaymentType_ID], [People].[PaymentType_ID])
WHERE [Rents].[ID] IS NOT NULL
   OR ([People].[Status] IN (0, 2, 3) AND ([People].[MoveIn] IS NULL OR [People].[MoveIn] <= :DateTo)
       AND ([People].[MoveOut] IS NULL OR [People].[MoveOut] < '1900-01-01' OR [People].[MoveOut] >= :DateFrom))
ORDER BY [People].[TenantNumber], [Rents].[RentNum] NULLS FIRST;
