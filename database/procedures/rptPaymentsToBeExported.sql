-- procedure: rptPaymentsToBeExported
-- The payments not yet written into an accounting batch, with their payment type, by date and number.
SELECT [Payments].[PaymentNum], [People].[TenantNumber], [Payments].[PayDate], [Payments].[Amount], [PaymentType].[Code], [PaymentType].[Name],
       [People].[FirstName], [People].[LastName]
FROM [Payments]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Payments].[Tenant_ID] AND [People].[Unit_ID] = [Payments].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
WHERE [Payments].[APBatch_ID] = 0
ORDER BY [Payments].[PayDate] NULLS FIRST, [Payments].[PaymentNum] COLLATE NOCASE, [Payments].[PaymentNum] COLLATE BINARY;
