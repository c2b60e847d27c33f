-- procedure: rptPreRentPAPPDC
-- param: Start datetime in
-- param: End datetime in
-- The pre-authorised payments and post-dated cheques of the tenancies' payment plans that run
-- in the month from Start to End, whatever the tenancy's status: which of them pay the month
-- (a tenancy holding its unit on a day of it) is the program's to work out.
SELECT [People].[PropNumber] AS [Number], [People].[PropName] AS [Name], [People].[UnitNumber], [People].[TenantNumber],
       [People].[FirstName], [People].[LastName], [PaymentType].[Code], [UnitPayment].[Amount], [UnitPayment].[StartDate],
       [People].[Tenant_ID], [People].[Unit_ID], [People].[Status]
FROM [UnitPayment]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [UnitPayment].[Tenant_ID] AND [People].[Unit_ID] = [UnitPayment].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [UnitPayment].[PaymentType_ID]
WHERE [UnitPayment].[PaymentType_ID] <> 0
  AND [UnitPayment].[PaymentType_ID] IN (SELECT [P_PAPPayment_ID] FROM [Defaults] WHERE [ID] = 1
                                         UNION SELECT [P_PDCPayment_ID] FROM [Defaults] WHERE [ID] = 1)
  AND ([UnitPayment].[StartDate] IS NULL OR [UnitPayment].[StartDate] <= :End)
  AND ([UnitPayment].[EndDate] IS NULL OR [UnitPayment].[EndDate] < '1900-01-01' OR [UnitPayment].[EndDate] >= :Start)
ORDER BY [People].[PropNumber] COLLATE NOCASE, [People].[PropNumber] COLLATE BINARY, [People].[UOrder],
         [People].[UnitNumber] COLLATE NOCASE, [People].[UnitNumber] COLLATE BINARY,
         [People].[TenantNumber] COLLATE NOCASE, [People].[TenantNumber] COLLATE BINARY;
