-- A tenant holds a unit at most once (UX_TenantUnit), so the pair alone finds the tenancy;
-- the filter for its latest row made the server guess a handful of tenancies and look up
-- tenants and units by scanning them for every row of a long list.
DROP VIEW [ExportTenancy];

-- What the export lists show of a tenancy: its tenant and household contact, its unit and
-- property, and the revenue accounts of both.
CREATE VIEW [ExportTenancy] AS
SELECT [People].[Tenant_ID], [People].[Unit_ID], [People].[TenantNumber], [People].[FirstName], [People].[LastName],
       [People].[Phone1], [People].[PropName] AS [Name], [People].[UnitNumber],
       [Property].[AccRent] AS [PropAccRent], [Property].[AccMaint] AS [PropAccMaint],
       [Property].[AccBadDebt] AS [PropAccBadDebt], [Property].[AccMisc] AS [PropAccMisc],
       [Property].[AccOther1] AS [PropAccOther1], [Property].[AccOther2] AS [PropAccOther2],
       [Unit].[AccRent] AS [UnitAccRent], [Unit].[AccMaint] AS [UnitAccMaint], [Unit].[AccBadDebt] AS [UnitAccBadDebt],
       [Unit].[AccMisc] AS [UnitAccMisc], [Unit].[AccOther1] AS [UnitAccOther1], [Unit].[AccOther2] AS [UnitAccOther2]
FROM [TenancyPeople] [People]
INNER JOIN [Unit] ON [Unit].[ID] = [People].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [People].[Property_ID];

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

-- The export lists read only what is not yet in a batch, a few rows among years of exported
-- ones: indexing just those, by number, reads them in the order listed.
CREATE INDEX [IX_Payments_NotExported] ON [Payments] ([PaymentNum]) WHERE [APBatch_ID] = 0;
CREATE INDEX [IX_Prepayments_NotExported] ON [Prepayments] ([PrePayNumber]) WHERE [APBatch_ID] = 0;
