-- The arrears list reads the first rows of every order from an index, as its order by date
-- does. Its orders by tenant number, tenant name and property name lie in other tables than
-- the documents, so each rent and charge keeps a copy of what they sort on: its tenancy's
-- tenant number, last and first name, property name and unit number, all empty when the
-- document has no tenancy row. The triggers in this step's file for each database keep the
-- copies right, whatever writes a document, a tenancy or the tenant, contact, applicant, unit
-- or property it names; they fill them for the documents already stored.
DROP VIEW [ArrearsListRows];
DROP VIEW [DocumentsOwed];

ALTER TABLE [Rents] ADD [SortTenantNumber] VARCHAR(20);
ALTER TABLE [Rents] ADD [SortLastName] VARCHAR(50);
ALTER TABLE [Rents] ADD [SortFirstName] VARCHAR(50);
ALTER TABLE [Rents] ADD [SortPropName] VARCHAR(50);
ALTER TABLE [Rents] ADD [SortUnitNumber] VARCHAR(20);
ALTER TABLE [Charges] ADD [SortTenantNumber] VARCHAR(20);
ALTER TABLE [Charges] ADD [SortLastName] VARCHAR(50);
ALTER TABLE [Charges] ADD [SortFirstName] VARCHAR(50);
ALTER TABLE [Charges] ADD [SortPropName] VARCHAR(50);
ALTER TABLE [Charges] ADD [SortUnitNumber] VARCHAR(20);

-- What every rent and charge of a tenancy still owes: its amount less what its allocations
-- total. A rent row names its rent (RentInv), a charge row its charge (ChaInv); Doc_ID is
-- either, InvDate the date it was issued. The branches are the documents' own rows,
-- unfiltered, with the same column types on both sides, so that both database engines take a
-- reader's filter and order into each document table's indexes.
CREATE VIEW [DocumentsOwed] AS
SELECT CAST(0 AS INTEGER) AS [ChaInv], [Rents].[ID] AS [RentInv], [Rents].[ID] AS [Doc_ID], [Rents].[Tenant_ID],
       [Rents].[Unit_ID], [Rents].[Paid], [Rents].[RentNum] AS [Invoice], [Rents].[Amount], [Rents].[Allocated],
       [Rents].[Amount] - [Rents].[Allocated] AS [AmtOutstanding], [Rents].[DueDate], [Rents].[Comment],
       [Rents].[RentDate] AS [InvDate], [Rents].[SortTenantNumber], [Rents].[SortLastName], [Rents].[SortFirstName],
       [Rents].[SortPropName], [Rents].[SortUnitNumber]
FROM [Rents]
UNION ALL
SELECT [Charges].[ID], CAST(0 AS INTEGER), [Charges].[ID], [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[Paid],
       [Charges].[ChargeNum], [Charges].[Amount], [Charges].[Allocated], [Charges].[Amount] - [Charges].[Allocated],
       [Charges].[DueDate], [Charges].[Comment], [Charges].[ChargeDate], [Charges].[SortTenantNumber],
       [Charges].[SortLastName], [Charges].[SortFirstName], [Charges].[SortPropName], [Charges].[SortUnitNumber]
FROM [Charges];

-- Every rent and charge on which something is still owed today, with its tenancy's people.
-- Owed is asked as "Amount > Allocated", the words of the owed documents' indexes. The
-- orders sort on the documents' own columns (their copies of the names), so that the first
-- rows of each come straight from those indexes.
CREATE VIEW [ArrearsListRows] AS
SELECT [Owed].[Tenant_ID] AS [TentID], [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName],
       [Contact].[Phone1], [TenantUnit].[Status], [Property].[Name], [Unit].[UnitNumber], [Owed].[Invoice],
       [Owed].[InvDate], [Owed].[DueDate], [Owed].[Amount], [Owed].[AmtOutstanding],
       CASE WHEN [Owed].[RentInv] <> 0 THEN 1 ELSE 0 END AS [Rent],
       CASE WHEN [Owed].[ChaInv] <> 0 THEN 1 ELSE 0 END AS [Charge],
       [Owed].[Doc_ID], [Owed].[SortTenantNumber], [Owed].[SortLastName], [Owed].[SortFirstName], [Owed].[SortPropName],
       [Owed].[SortUnitNumber]
FROM [DocumentsOwed] [Owed]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Owed].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Owed].[Unit_ID]
LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Owed].[Amount] > [Owed].[Allocated];
