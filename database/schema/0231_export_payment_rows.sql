-- What the payment export lists show of a payment: its tenancy, its payment type, the ledger
-- numbers of the prepayment or credit note it spent, and the revenue accounts. Each payment
-- comes once per side: UnitGL 0 with the accounts of the property, UnitGL 1 with those of the
-- unit, so that a list picks its side by a constant filter. Invoice, PayType and InvDate
-- repeat the number, type and date under the names the cash lists use.
CREATE VIEW [ExportPaymentRows] AS
SELECT [Payments].[ID], [Payments].[Tenant_ID], [Payments].[Unit_ID], [Payments].[PaymentType_ID],
       [Payments].[APBatch_ID], [T].[TenantNumber], [T].[FirstName], [T].[LastName], [T].[Phone1],
       [Payments].[PaymentNum], [Payments].[PaymentNum] AS [Invoice], [Payments].[Amount],
       [PaymentType].[Code], [PaymentType].[Code] AS [PayType], [Payments].[PayDate], [Payments].[PayDate] AS [InvDate],
       [Payments].[Payor], [Payments].[Comment], [T].[Name], [T].[UnitNumber], [Payments].[BankCode],
       [Payments].[TransType], [Payments].[Prepayments_ID], [Payments].[CreditNotes_ID],
       [CreditNotes].[APDocNum] AS [CNDoc], [Prepayments].[APDocNum] AS [PPDoc], [Side].[UnitGL],
       CASE WHEN [Side].[UnitGL] = 1 THEN [T].[UnitAccRent] ELSE [T].[PropAccRent] END AS [AccRent],
       CASE WHEN [Side].[UnitGL] = 1 THEN [T].[UnitAccMaint] ELSE [T].[PropAccMaint] END AS [AccMaint],
       CASE WHEN [Side].[UnitGL] = 1 THEN [T].[UnitAccBadDebt] ELSE [T].[PropAccBadDebt] END AS [AccBadDebt],
       CASE WHEN [Side].[UnitGL] = 1 THEN [T].[UnitAccMisc] ELSE [T].[PropAccMisc] END AS [AccMisc],
       CASE WHEN [Side].[UnitGL] = 1 THEN [T].[UnitAccOther1] ELSE [T].[PropAccOther1] END AS [AccOther1],
       CASE WHEN [Side].[UnitGL] = 1 THEN [T].[UnitAccOther2] ELSE [T].[PropAccOther2] END AS [AccOther2]
FROM (SELECT 0 AS [UnitGL] UNION ALL SELECT 1) [Side]
CROSS JOIN [Payments]
INNER JOIN [ExportTenancy] [T] ON [T].[Tenant_ID] = [Payments].[Tenant_ID] AND [T].[Unit_ID] = [Payments].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN [CreditNotes] ON [CreditNotes].[ID] = [Payments].[CreditNotes_ID]
LEFT OUTER JOIN [Prepayments] ON [Prepayments].[ID] = [Payments].[Prepayments_ID];
