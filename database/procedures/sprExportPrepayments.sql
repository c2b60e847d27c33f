-- procedure: sprExportPrepayments
-- The prepayments not yet written into an accounting batch, by number; ID names the row the
-- export stamps with its batch and ledger document number.
SELECT [Prepayments].[ID], [Prepayments].[Tenant_ID], [Prepayments].[Unit_ID], [Prepayments].[APBatch_ID],
       [Prepayments].[APDocNum], [T].[TenantNumber], [T].[FirstName], [T].[LastName], [T].[Phone1],
       [Prepayments].[PrePayNumber], [Prepayments].[Amount], [PaymentType].[Code], [Prepayments].[PrePayDate],
       [Prepayments].[Payor], [Prepayments].[Comment], [T].[Name], [T].[UnitNumber], [Prepayments].[BankCode]
FROM [Prepayments]
INNER JOIN [ExportTenancy] [T] ON [T].[Tenant_ID] = [Prepayments].[Tenant_ID] AND [T].[Unit_ID] = [Prepayments].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Prepayments].[PaymentType_ID]
WHERE [Prepayments].[APBatch_ID] = 0
ORDER BY [Prepayments].[PrePayNumber] COLLATE NOCASE, [Prepayments].[PrePayNumber] COLLATE BINARY;
