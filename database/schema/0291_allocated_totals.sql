-- Each rent and charge keeps what its allocations total, so what it still owes is read from
-- the row itself: the arrears list then finds its first owed rows by an index instead of
-- totalling every document's allocations first. The totals are kept by triggers on
-- PaymentDetails (in this step's file for each database), so every writer keeps them right.
DROP VIEW [ArrearsListRows];
DROP VIEW [DocumentsOwed];

ALTER TABLE [Rents] ADD [Allocated] BIGINT NOT NULL DEFAULT 0;
ALTER TABLE [Charges] ADD [Allocated] BIGINT NOT NULL DEFAULT 0;

UPDATE [Rents] SET [Allocated] =
    (SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails] WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID])
WHERE EXISTS (SELECT 1 FROM [PaymentDetails] WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID]);
UPDATE [Charges] SET [Allocated] =
    (SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails] WHERE [PaymentDetails].[Charges_ID] = [Charges].[ID])
WHERE EXISTS (SELECT 1 FROM [PaymentDetails] WHERE [PaymentDetails].[Charges_ID] = [Charges].[ID]);

-- What every rent and charge of a tenancy still owes: its amount less what its allocations
-- total. A rent row names its rent (RentInv), a charge row its charge (ChaInv); InvDate is
-- the date it was issued. The branches are the documents' own rows, unfiltered, with the
-- same column types on both sides (the IDs a branch has not are whole numbers too), so that
-- both database engines take a reader's filter and order into each document table's indexes.
CREATE VIEW [DocumentsOwed] AS
SELECT CAST(0 AS INTEGER) AS [ChaInv], [Rents].[ID] AS [RentInv], [Rents].[Tenant_ID], [Rents].[Unit_ID], [Rents].[Paid],
       [Rents].[RentNum] AS [Invoice], [Rents].[Amount], [Rents].[Allocated],
       [Rents].[Amount] - [Rents].[Allocated] AS [AmtOutstanding], [Rents].[DueDate], [Rents].[Comment],
       [Rents].[RentDate] AS [InvDate]
FROM [Rents]
UNION ALL
SELECT [Charges].[ID], CAST(0 AS INTEGER), [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[Paid], [Charges].[ChargeNum],
       [Charges].[Amount], [Charges].[Allocated], [Charges].[Amount] - [Charges].[Allocated], [Charges].[DueDate],
       [Charges].[Comment], [Charges].[ChargeDate]
FROM [Charges];

-- Every rent and charge on which something is still owed today, with its tenancy's people.
-- Owed is asked as "Amount > Allocated", the words of the owed documents' indexes, so that
-- the oldest owed rows come straight from those indexes.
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
WHERE [Owed].[Amount] > [Owed].[Allocated];
