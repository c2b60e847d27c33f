-- The office's lists read their first screenful by an index on the order they show, and join
-- a document's people for the rows read only: a join to the TenancyPeople view made both
-- database engines build the whole view before the first row. The joins are those of that view.
DROP VIEW [ArrearsListRows];
DROP VIEW [ChargeListRows];
DROP VIEW [CreditNoteListRows];
DROP VIEW [PaymentListRows];
DROP VIEW [PrepaymentListRows];
DROP VIEW [DocumentsOwed];

DROP INDEX [IX_Charges_ChargeDate];
DROP INDEX [IX_CreditNotes_CreditDate];
DROP INDEX [IX_Payments_PayDate];
DROP INDEX [IX_Prepayments_PrePayDate];
CREATE INDEX [IX_Charges_ChargeDate] ON [Charges] ([ChargeDate], [ChargeNum]);
CREATE INDEX [IX_CreditNotes_CreditDate] ON [CreditNotes] ([CreditDate], [CreditNumber]);
CREATE INDEX [IX_Payments_PayDate] ON [Payments] ([PayDate], [PaymentNum]);
CREATE INDEX [IX_Prepayments_PrePayDate] ON [Prepayments] ([PrePayDate], [PrePayNumber]);

-- What every rent and charge of a tenancy still owes: its amount less every allocation row
-- that paid it, each document's allocations added up once. A rent row names its rent
-- (RentInv), a charge row its charge (ChaInv); InvDate is the date it was issued. Every
-- column is grouped so that a reader's filter on a tenancy or a document still reaches the
-- documents' own indexes.
CREATE VIEW [DocumentsOwed] AS
SELECT 0 AS [ChaInv], [Rents].[ID] AS [RentInv], [Rents].[Tenant_ID], [Rents].[Unit_ID], [Rents].[Paid],
       [Rents].[RentNum] AS [Invoice], [Rents].[Amount],
       [Rents].[Amount] - COALESCE(SUM([PaymentDetails].[AMOUNT]), 0) AS [AmtOutstanding],
       [Rents].[DueDate], [Rents].[Comment], [Rents].[RentDate] AS [InvDate]
FROM [Rents]
LEFT OUTER JOIN [PaymentDetails] ON [PaymentDetails].[Rents_ID] = [Rents].[ID] AND [PaymentDetails].[Rents_ID] <> 0
GROUP BY [Rents].[ID], [Rents].[Tenant_ID], [Rents].[Unit_ID], [Rents].[Paid], [Rents].[RentNum], [Rents].[Amount],
         [Rents].[DueDate], [Rents].[Comment], [Rents].[RentDate]
UNION ALL
SELECT [Charges].[ID], 0, [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[Paid], [Charges].[ChargeNum],
       [Charges].[Amount], [Charges].[Amount] - COALESCE(SUM([PaymentDetails].[AMOUNT]), 0),
       [Charges].[DueDate], [Charges].[Comment], [Charges].[ChargeDate]
FROM [Charges]
LEFT OUTER JOIN [PaymentDetails] ON [PaymentDetails].[Charges_ID] = [Charges].[ID] AND [PaymentDetails].[Charges_ID] <> 0
GROUP BY [Charges].[ID], [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[Paid], [Charges].[ChargeNum],
         [Charges].[Amount], [Charges].[DueDate], [Charges].[Comment], [Charges].[ChargeDate];

-- Each document with its tenancy's people, property and unit. A document whose tenancy row is
-- gone still lists, with empty names.
CREATE VIEW [ChargeListRows] AS
SELECT [Charges].[ID], [Charges].[ChargeNum], [Charges].[Tenant_ID], [Charges].[Unit_ID], [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName], [Contact].[Phone1], [Property].[Name], [Unit].[UnitNumber],
       [Charges].[ChargeType_ID], [Charges].[Amount], [Charges].[Paid], [Charges].[ChargeDate],
       [Charges].[DueDate], [Charges].[Printed], [Charges].[Comment]
FROM [Charges]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Charges].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Charges].[Unit_ID]
LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID];

CREATE VIEW [CreditNoteListRows] AS
SELECT [CreditNotes].[ID], [CreditNotes].[CreditNumber], [CreditNotes].[Tenant_ID], [CreditNotes].[Unit_ID],
       [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName], [Contact].[Phone1], [Property].[Name], [Unit].[UnitNumber], [CreditNotes].[Amount], [CreditNotes].[Applied], [CreditNotes].[CreditDate],
       [CreditNotes].[Printed], [CreditNotes].[Comment]
FROM [CreditNotes]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [CreditNotes].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [CreditNotes].[Unit_ID]
LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID];

CREATE VIEW [PaymentListRows] AS
SELECT [Payments].[ID], [Payments].[PaymentNum], [Payments].[Tenant_ID], [Payments].[Unit_ID], [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName], [Contact].[Phone1], [Property].[Name], [Unit].[UnitNumber],
       [Payments].[PaymentType_ID], [PaymentType].[Code], [Payments].[Amount], [Payments].[PayDate], [Payments].[Printed],
       [Payments].[Comment], [Payments].[Payor], [Payments].[APBatch_ID]
FROM [Payments]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Payments].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Payments].[Unit_ID]
LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID];

CREATE VIEW [PrepaymentListRows] AS
SELECT [Prepayments].[ID], [Prepayments].[PrePayNumber], [Prepayments].[Tenant_ID], [Prepayments].[Unit_ID],
       [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName], [Contact].[Phone1], [Property].[Name], [Unit].[UnitNumber], [Prepayments].[PaymentType_ID], [PaymentType].[Code], [Prepayments].[Amount],
       [Prepayments].[PrePayDate], [Prepayments].[Printed], [Prepayments].[Complete], [Prepayments].[Comment],
       [Prepayments].[Payor]
FROM [Prepayments]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Prepayments].[PaymentType_ID]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Prepayments].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Prepayments].[Unit_ID]
LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID];

-- Every rent and charge on which something is still owed today, with its tenancy's people.
CREATE VIEW [ArrearsListRows] AS
SELECT [Owed].[Tenant_ID] AS [TentID], [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName],
       [Contact].[Phone1], [TenantUnit].[Status], [Property].[Name], [Unit].[UnitNumber], [Owed].[Invoice],
       [Owed].[InvDate], [Owed].[DueDate], [Owed].[Amount], [Owed].[AmtOutstanding],
       CASE WHEN [Owed].[RentInv] <> 0 THEN 1 ELSE 0 END AS [Rent],
       CASE WHEN [Owed].[ChaInv] <> 0 THEN 1 ELSE 0 END AS [Charge]
FROM [DocumentsOwed] [Owed]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Owed].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Owed].[Unit_ID]
LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Owed].[AmtOutstanding] > 0;
