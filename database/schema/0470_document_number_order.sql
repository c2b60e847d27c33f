-- Document numbers are typed by users where automatic numbering is off ("PAY-1", "Pay-3",
-- "pay-10"), and rent numbers are made from tenant numbers ("T1-0324", "t1-0324"): like names,
-- they sort without regard to case and then by byte, on every database. The arrears list carries
-- each key's byte tie and the document number's keys, so that every order still reads its first
-- rows from the owed documents' indexes; the date lists get their indexes in the same order.
DROP VIEW [ArrearsListRows];
DROP VIEW [DocumentsOwed];

CREATE VIEW [DocumentsOwed] AS
SELECT CAST(0 AS INTEGER) AS [ChaInv], [Rents].[ID] AS [RentInv], [Rents].[ID] AS [Doc_ID], [Rents].[Tenant_ID],
       [Rents].[Unit_ID], [Rents].[Paid], [Rents].[RentNum] AS [Invoice], [Rents].[Amount], [Rents].[Allocated],
       [Rents].[Amount] - [Rents].[Allocated] AS [AmtOutstanding], [Rents].[DueDate], [Rents].[Comment],
       [Rents].[RentDate] AS [InvDate], [Rents].[SortTenantNumber], [Rents].[SortLastName], [Rents].[SortFirstName],
       [Rents].[SortPropName], [Rents].[SortUnitNumber],
       [Rents].[SortTenantNumber] COLLATE NOCASE AS [KeyTenantNumber], [Rents].[SortLastName] COLLATE NOCASE AS [KeyLastName],
       [Rents].[SortFirstName] COLLATE NOCASE AS [KeyFirstName], [Rents].[SortPropName] COLLATE NOCASE AS [KeyPropName],
       [Rents].[SortUnitNumber] COLLATE NOCASE AS [KeyUnitNumber],
       [Rents].[SortTenantNumber] COLLATE BINARY AS [ByteTenantNumber], [Rents].[SortLastName] COLLATE BINARY AS [ByteLastName],
       [Rents].[SortFirstName] COLLATE BINARY AS [ByteFirstName], [Rents].[SortPropName] COLLATE BINARY AS [BytePropName],
       [Rents].[SortUnitNumber] COLLATE BINARY AS [ByteUnitNumber],
       [Rents].[RentNum] COLLATE NOCASE AS [KeyInvoice], [Rents].[RentNum] COLLATE BINARY AS [ByteInvoice]
FROM [Rents]
UNION ALL
SELECT [Charges].[ID], CAST(0 AS INTEGER), [Charges].[ID], [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[Paid],
       [Charges].[ChargeNum], [Charges].[Amount], [Charges].[Allocated], [Charges].[Amount] - [Charges].[Allocated],
       [Charges].[DueDate], [Charges].[Comment], [Charges].[ChargeDate], [Charges].[SortTenantNumber],
       [Charges].[SortLastName], [Charges].[SortFirstName], [Charges].[SortPropName], [Charges].[SortUnitNumber],
       [Charges].[SortTenantNumber] COLLATE NOCASE, [Charges].[SortLastName] COLLATE NOCASE,
       [Charges].[SortFirstName] COLLATE NOCASE, [Charges].[SortPropName] COLLATE NOCASE,
       [Charges].[SortUnitNumber] COLLATE NOCASE,
       [Charges].[SortTenantNumber] COLLATE BINARY, [Charges].[SortLastName] COLLATE BINARY,
       [Charges].[SortFirstName] COLLATE BINARY, [Charges].[SortPropName] COLLATE BINARY,
       [Charges].[SortUnitNumber] COLLATE BINARY,
       [Charges].[ChargeNum] COLLATE NOCASE, [Charges].[ChargeNum] COLLATE BINARY
FROM [Charges];

CREATE VIEW [ArrearsListRows] AS
SELECT [Owed].[Tenant_ID] AS [TentID], [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName],
       [Contact].[Phone1], [TenantUnit].[Status], [Property].[Name], [Unit].[UnitNumber], [Owed].[Invoice],
       [Owed].[InvDate], [Owed].[DueDate], [Owed].[Amount], [Owed].[AmtOutstanding],
       CASE WHEN [Owed].[RentInv] <> 0 THEN 1 ELSE 0 END AS [Rent],
       CASE WHEN [Owed].[ChaInv] <> 0 THEN 1 ELSE 0 END AS [Charge],
       [Owed].[Doc_ID], [Owed].[SortTenantNumber], [Owed].[SortLastName], [Owed].[SortFirstName], [Owed].[SortPropName],
       [Owed].[SortUnitNumber], [Owed].[KeyTenantNumber], [Owed].[KeyLastName], [Owed].[KeyFirstName], [Owed].[KeyPropName],
       [Owed].[KeyUnitNumber], [Owed].[ByteTenantNumber], [Owed].[ByteLastName], [Owed].[ByteFirstName],
       [Owed].[BytePropName], [Owed].[ByteUnitNumber], [Owed].[KeyInvoice], [Owed].[ByteInvoice]
FROM [DocumentsOwed] [Owed]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Owed].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Owed].[Unit_ID]
LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Owed].[Amount] > [Owed].[Allocated];

DROP INDEX IF EXISTS [IX_Rents_Owed];
DROP INDEX IF EXISTS [IX_Charges_Owed];
DROP INDEX IF EXISTS [IX_Rents_OwedAmount];
DROP INDEX IF EXISTS [IX_Charges_OwedAmount];
DROP INDEX IF EXISTS [IX_Rents_OwedNumber];
DROP INDEX IF EXISTS [IX_Charges_OwedNumber];
DROP INDEX IF EXISTS [IX_Rents_OwedName];
DROP INDEX IF EXISTS [IX_Charges_OwedName];
DROP INDEX IF EXISTS [IX_Rents_OwedProperty];
DROP INDEX IF EXISTS [IX_Charges_OwedProperty];
CREATE INDEX [IX_Rents_Owed] ON [Rents]
([RentDate] NULLS FIRST, [RentNum] COLLATE NOCASE, [RentNum] COLLATE BINARY, [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_Owed] ON [Charges]
([ChargeDate] NULLS FIRST, [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY, [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedAmount] ON [Rents]
(([Amount] - [Allocated]) DESC NULLS LAST, [RentDate] NULLS FIRST, [RentNum] COLLATE NOCASE, [RentNum] COLLATE BINARY, [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedAmount] ON [Charges]
(([Amount] - [Allocated]) DESC NULLS LAST, [ChargeDate] NULLS FIRST, [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY, [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedNumber] ON [Rents]
([SortTenantNumber] COLLATE NOCASE NULLS FIRST, [SortTenantNumber] COLLATE BINARY, [RentDate] NULLS FIRST,
 [RentNum] COLLATE NOCASE, [RentNum] COLLATE BINARY, [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedNumber] ON [Charges]
([SortTenantNumber] COLLATE NOCASE NULLS FIRST, [SortTenantNumber] COLLATE BINARY, [ChargeDate] NULLS FIRST,
 [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY, [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedName] ON [Rents]
([SortLastName] COLLATE NOCASE NULLS FIRST, [SortLastName] COLLATE BINARY, [SortFirstName] COLLATE NOCASE NULLS FIRST,
 [SortFirstName] COLLATE BINARY, [SortTenantNumber] COLLATE NOCASE NULLS FIRST, [SortTenantNumber] COLLATE BINARY,
 [RentDate] NULLS FIRST, [RentNum] COLLATE NOCASE, [RentNum] COLLATE BINARY, [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedName] ON [Charges]
([SortLastName] COLLATE NOCASE NULLS FIRST, [SortLastName] COLLATE BINARY, [SortFirstName] COLLATE NOCASE NULLS FIRST,
 [SortFirstName] COLLATE BINARY, [SortTenantNumber] COLLATE NOCASE NULLS FIRST, [SortTenantNumber] COLLATE BINARY,
 [ChargeDate] NULLS FIRST, [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY, [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedProperty] ON [Rents]
([SortPropName] COLLATE NOCASE NULLS FIRST, [SortPropName] COLLATE BINARY, [SortUnitNumber] COLLATE NOCASE NULLS FIRST,
 [SortUnitNumber] COLLATE BINARY, [RentDate] NULLS FIRST, [RentNum] COLLATE NOCASE, [RentNum] COLLATE BINARY, [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedProperty] ON [Charges]
([SortPropName] COLLATE NOCASE NULLS FIRST, [SortPropName] COLLATE BINARY, [SortUnitNumber] COLLATE NOCASE NULLS FIRST,
 [SortUnitNumber] COLLATE BINARY, [ChargeDate] NULLS FIRST, [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY, [ID])
WHERE [Amount] > [Allocated];

-- The lists of a period's documents, a day's documents by number.
DROP INDEX IF EXISTS [IX_Charges_ChargeDate];
DROP INDEX IF EXISTS [IX_CreditNotes_CreditDate];
DROP INDEX IF EXISTS [IX_Payments_PayDate];
DROP INDEX IF EXISTS [IX_Prepayments_PrePayDate];
CREATE INDEX [IX_Charges_ChargeDate] ON [Charges] ([ChargeDate], [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY);
CREATE INDEX [IX_CreditNotes_CreditDate] ON [CreditNotes]
([CreditDate], [CreditNumber] COLLATE NOCASE, [CreditNumber] COLLATE BINARY);
CREATE INDEX [IX_Payments_PayDate] ON [Payments] ([PayDate], [PaymentNum] COLLATE NOCASE, [PaymentNum] COLLATE BINARY);
CREATE INDEX [IX_Prepayments_PrePayDate] ON [Prepayments]
([PrePayDate], [PrePayNumber] COLLATE NOCASE, [PrePayNumber] COLLATE BINARY);

-- The applicant tree, read a page at a time after the last node shown.
DROP INDEX IF EXISTS [IX_Applicant_TreeOrder];
CREATE INDEX [IX_Applicant_TreeOrder] ON [Applicant]
(COALESCE([AppNumber], '') COLLATE NOCASE, COALESCE([AppNumber], '') COLLATE BINARY, [ID]);

-- The prepayments not yet exported, by number.
DROP INDEX IF EXISTS [IX_Prepayments_NotExported];
CREATE INDEX [IX_Prepayments_NotExported] ON [Prepayments]
([PrePayNumber] COLLATE NOCASE, [PrePayNumber] COLLATE BINARY) WHERE [APBatch_ID] = 0;
