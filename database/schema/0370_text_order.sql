-- Names and numbers sort without regard to case and the same way on every database: A-Z are
-- taken as a-z, every other character by its code ("adams, Baker, de Vries, Dunn, Ávila";
-- "T1, t10, T2, T20, t3"), whatever language the server was set up in. The lists that read
-- their first rows from an index get indexes in that order.
DROP INDEX IF EXISTS [IX_Contact_Name];
CREATE INDEX [IX_Contact_Name] ON [Contact] ([LastName] COLLATE NOCASE NULLS FIRST, [FirstName] COLLATE NOCASE NULLS FIRST);
DROP INDEX IF EXISTS [IX_Applicant_TreeOrder];
CREATE INDEX [IX_Applicant_TreeOrder] ON [Applicant] (COALESCE([AppNumber], '') COLLATE NOCASE, [ID]);
CREATE INDEX [IX_Tenant_NumberOrder] ON [Tenant] ([TenantNumber] COLLATE NOCASE, [ID]);
CREATE INDEX [IX_Property_NumberOrder] ON [Property] ([Number] COLLATE NOCASE, [ID]);

-- The arrears list's orders by tenant, name and property sort on keys made from the
-- documents' copies of the names; the list carries the keys it sorts on, so that each order
-- still reads its first rows from the owed documents' indexes, as the order by date does.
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
       [Rents].[SortUnitNumber] COLLATE NOCASE AS [KeyUnitNumber]
FROM [Rents]
UNION ALL
SELECT [Charges].[ID], CAST(0 AS INTEGER), [Charges].[ID], [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[Paid],
       [Charges].[ChargeNum], [Charges].[Amount], [Charges].[Allocated], [Charges].[Amount] - [Charges].[Allocated],
       [Charges].[DueDate], [Charges].[Comment], [Charges].[ChargeDate], [Charges].[SortTenantNumber],
       [Charges].[SortLastName], [Charges].[SortFirstName], [Charges].[SortPropName], [Charges].[SortUnitNumber],
       [Charges].[SortTenantNumber] COLLATE NOCASE, [Charges].[SortLastName] COLLATE NOCASE,
       [Charges].[SortFirstName] COLLATE NOCASE, [Charges].[SortPropName] COLLATE NOCASE,
       [Charges].[SortUnitNumber] COLLATE NOCASE
FROM [Charges];

CREATE VIEW [ArrearsListRows] AS
SELECT [Owed].[Tenant_ID] AS [TentID], [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName],
       [Contact].[Phone1], [TenantUnit].[Status], [Property].[Name], [Unit].[UnitNumber], [Owed].[Invoice],
       [Owed].[InvDate], [Owed].[DueDate], [Owed].[Amount], [Owed].[AmtOutstanding],
       CASE WHEN [Owed].[RentInv] <> 0 THEN 1 ELSE 0 END AS [Rent],
       CASE WHEN [Owed].[ChaInv] <> 0 THEN 1 ELSE 0 END AS [Charge],
       [Owed].[Doc_ID], [Owed].[SortTenantNumber], [Owed].[SortLastName], [Owed].[SortFirstName], [Owed].[SortPropName],
       [Owed].[SortUnitNumber], [Owed].[KeyTenantNumber], [Owed].[KeyLastName], [Owed].[KeyFirstName], [Owed].[KeyPropName],
       [Owed].[KeyUnitNumber]
FROM [DocumentsOwed] [Owed]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Owed].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Owed].[Unit_ID]
LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Owed].[Amount] > [Owed].[Allocated];

DROP INDEX IF EXISTS [IX_Rents_OwedNumber];
DROP INDEX IF EXISTS [IX_Charges_OwedNumber];
DROP INDEX IF EXISTS [IX_Rents_OwedName];
DROP INDEX IF EXISTS [IX_Charges_OwedName];
DROP INDEX IF EXISTS [IX_Rents_OwedProperty];
DROP INDEX IF EXISTS [IX_Charges_OwedProperty];
CREATE INDEX [IX_Rents_OwedNumber] ON [Rents]
([SortTenantNumber] COLLATE NOCASE NULLS FIRST, [RentDate] NULLS FIRST, [RentNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedNumber] ON [Charges]
([SortTenantNumber] COLLATE NOCASE NULLS FIRST, [ChargeDate] NULLS FIRST, [ChargeNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedName] ON [Rents]
([SortLastName] COLLATE NOCASE NULLS FIRST, [SortFirstName] COLLATE NOCASE NULLS FIRST, [SortTenantNumber] COLLATE NOCASE NULLS FIRST,
 [RentDate] NULLS FIRST, [RentNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedName] ON [Charges]
([SortLastName] COLLATE NOCASE NULLS FIRST, [SortFirstName] COLLATE NOCASE NULLS FIRST, [SortTenantNumber] COLLATE NOCASE NULLS FIRST,
 [ChargeDate] NULLS FIRST, [ChargeNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedProperty] ON [Rents]
([SortPropName] COLLATE NOCASE NULLS FIRST, [SortUnitNumber] COLLATE NOCASE NULLS FIRST, [RentDate] NULLS FIRST, [RentNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedProperty] ON [Charges]
([SortPropName] COLLATE NOCASE NULLS FIRST, [SortUnitNumber] COLLATE NOCASE NULLS FIRST, [ChargeDate] NULLS FIRST, [ChargeNum], [ID])
WHERE [Amount] > [Allocated];
