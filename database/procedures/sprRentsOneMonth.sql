-- procedure: sprRentsOneMonth
-- param: DateFrom datetime in
-- param: DateTo datetime in
-- The month's rent lines: every tenancy that may hold its unit on a day of the month, whatever
-- its status, with its stored rent of the month when there is one (ID Null when not), and
-- every stored rent of the month whose tenancy holds no day of it. Which days a tenancy without
-- its rent holds and what it owes for them is the program's to work out.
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
INNER JOIN [TenantUnit] [Row] ON [Row].[ID] = [People].[TenantUnit_ID]
WHERE [Rents].[ID] IS NOT NULL
   OR ([People].[Status] IN (0, 1, 2, 3) AND ([People].[MoveIn] IS NULL OR [People].[MoveIn] <= :DateTo)
       AND (([People].[Status] <> 1 AND ([People].[MoveOut] IS NULL OR [People].[MoveOut] < '1900-01-01'))
            OR [People].[MoveOut] >= :DateFrom
            OR ([People].[Status] = 1 AND ([People].[MoveOut] IS NULL OR [People].[MoveOut] < '1900-01-01')
                AND [Row].[StatusChange] > :DateFrom)))
   OR EXISTS (SELECT 1 FROM [TenancyStay] [Stay]
              WHERE [Stay].[Tenant_ID] = [People].[Tenant_ID] AND [Stay].[Unit_ID] = [People].[Unit_ID])
ORDER BY [People].[TenantNumber] COLLATE NOCASE, [People].[TenantNumber] COLLATE BINARY, [Rents].[RentNum] COLLATE NOCASE NULLS FIRST, [Rents].[RentNum] COLLATE BINARY;
