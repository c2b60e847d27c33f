-- The office's lists across all tenants: each document with its tenancy's people, property
-- and unit. A document whose tenancy row is gone still lists, with empty names.
CREATE VIEW [ChargeListRows] AS
SELECT [Charges].[ID], [Charges].[ChargeNum], [Charges].[Tenant_ID], [Charges].[Unit_ID], [People].[TenantNumber],
       [People].[LastName], [People].[FirstName], [People].[Phone1], [People].[PropName] AS [Name],
       [People].[UnitNumber], [Charges].[ChargeType_ID], [Charges].[Amount], [Charges].[Paid], [Charges].[ChargeDate],
       [Charges].[DueDate], [Charges].[Printed], [Charges].[Comment]
FROM [Charges]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Charges].[Tenant_ID] AND [People].[Unit_ID] = [Charges].[Unit_ID];

CREATE VIEW [CreditNoteListRows] AS
SELECT [CreditNotes].[ID], [CreditNotes].[CreditNumber], [CreditNotes].[Tenant_ID], [CreditNotes].[Unit_ID],
       [People].[TenantNumber], [People].[LastName], [People].[FirstName], [People].[Phone1], [People].[PropName] AS [Name],
       [People].[UnitNumber], [CreditNotes].[Amount], [CreditNotes].[Applied], [CreditNotes].[CreditDate],
       [CreditNotes].[Printed], [CreditNotes].[Comment]
FROM [CreditNotes]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [CreditNotes].[Tenant_ID] AND [People].[Unit_ID] = [CreditNotes].[Unit_ID];

CREATE VIEW [PaymentListRows] AS
SELECT [Payments].[ID], [Payments].[PaymentNum], [Payments].[Tenant_ID], [Payments].[Unit_ID], [People].[TenantNumber],
       [People].[LastName], [People].[FirstName], [People].[Phone1], [People].[PropName] AS [Name], [People].[UnitNumber],
       [Payments].[PaymentType_ID], [PaymentType].[Code], [Payments].[Amount], [Payments].[PayDate], [Payments].[Printed],
       [Payments].[Comment], [Payments].[Payor], [Payments].[APBatch_ID]
FROM [Payments]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Payments].[Tenant_ID] AND [People].[Unit_ID] = [Payments].[Unit_ID];

CREATE VIEW [PrepaymentListRows] AS
SELECT [Prepayments].[ID], [Prepayments].[PrePayNumber], [Prepayments].[Tenant_ID], [Prepayments].[Unit_ID],
       [People].[TenantNumber], [People].[LastName], [People].[FirstName], [People].[Phone1], [People].[PropName] AS [Name],
       [People].[UnitNumber], [Prepayments].[PaymentType_ID], [PaymentType].[Code], [Prepayments].[Amount],
       [Prepayments].[PrePayDate], [Prepayments].[Printed], [Prepayments].[Complete], [Prepayments].[Comment],
       [Prepayments].[Payor]
FROM [Prepayments]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Prepayments].[PaymentType_ID]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Prepayments].[Tenant_ID] AND [People].[Unit_ID] = [Prepayments].[Unit_ID];

-- Every rent and charge on which something is still owed today, with its tenancy's people:
-- its amount less every allocation that paid it.
CREATE VIEW [ArrearsListRows] AS
SELECT [Owed].[Tenant_ID] AS [TentID], [People].[TenantNumber], [People].[LastName], [People].[FirstName],
       [People].[Phone1], [People].[Status], [People].[PropName] AS [Name], [People].[UnitNumber], [Owed].[Invoice],
       [Owed].[InvDate], [Owed].[DueDate], [Owed].[Amount], [Owed].[AmtOutstanding],
       CASE WHEN [Owed].[RentInv] <> 0 THEN 1 ELSE 0 END AS [Rent],
       CASE WHEN [Owed].[ChaInv] <> 0 THEN 1 ELSE 0 END AS [Charge]
FROM [DocumentsOwed] [Owed]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Owed].[Tenant_ID] AND [People].[Unit_ID] = [Owed].[Unit_ID]
WHERE [Owed].[AmtOutstanding] > 0;

CREATE INDEX [IX_Charges_ChargeDate] ON [Charges] ([ChargeDate]);
CREATE INDEX [IX_CreditNotes_CreditDate] ON [CreditNotes] ([CreditDate]);
CREATE INDEX [IX_Payments_PayDate] ON [Payments] ([PayDate]);
CREATE INDEX [IX_Prepayments_PrePayDate] ON [Prepayments] ([PrePayDate]);
