-- procedure: rptPrepaymentsToBeExported
-- The prepayments not yet written into an accounting batch, with their payment type, by date and number.
SELECT [Prepayments].[PrePayNumber], [People].[TenantNumber], [Prepayments].[PrePayDate], [Prepayments].[Amount], [PaymentType].[Code], [PaymentType].[Name],
       [People].[FirstName], [People].[LastName]
FROM [Prepayments]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Prepayments].[Tenant_ID] AND [People].[Unit_ID] = [Prepayments].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Prepayments].[PaymentType_ID]
WHERE [Prepayments].[APBatch_ID] = 0
ORDER BY [Prepayments].[PrePayDate] NULLS FIRST, [Prepayments].[PrePayNumber] COLLATE NOCASE, [Prepayments].[PrePayNumber] COLLATE BINARY;
