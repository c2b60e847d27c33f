-- The rent roll turns each rent into its month's column. A join to the twelve calendar months
-- reads a rent's date once, where a test in each month's column read it twelve times; the
-- totals are made per tenancy before its people are joined, so the grouping compares one key
-- instead of every column shown.
CREATE TABLE [CalendarMonth] (
    [Number] INTEGER NOT NULL PRIMARY KEY CHECK ([Number] BETWEEN 1 AND 12)
);
INSERT INTO [CalendarMonth] ([Number]) VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12);

DROP VIEW [RentRollLines];

-- The rents of a tenancy, read with their dates and amounts from the index alone.
DROP INDEX [IX_Rents_Tenancy];
CREATE INDEX [IX_Rents_Tenancy] ON [Rents] ([Tenant_ID], [Unit_ID], [RentDate], [Amount]);

-- Every rent of a tenancy still shown, with its property, its year and its amount under its
-- calendar month.
CREATE VIEW [RentRollLines] AS
SELECT [TenantUnit].[ID] AS [TenantUnit_ID], [Unit].[Property_ID],
       SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 4) AS [RentYear],
       CASE WHEN [Month].[Number] = 1 THEN [Rents].[Amount] END AS [Jan],
       CASE WHEN [Month].[Number] = 2 THEN [Rents].[Amount] END AS [Feb],
       CASE WHEN [Month].[Number] = 3 THEN [Rents].[Amount] END AS [Mar],
       CASE WHEN [Month].[Number] = 4 THEN [Rents].[Amount] END AS [Apr],
       CASE WHEN [Month].[Number] = 5 THEN [Rents].[Amount] END AS [May],
       CASE WHEN [Month].[Number] = 6 THEN [Rents].[Amount] END AS [Jun],
       CASE WHEN [Month].[Number] = 7 THEN [Rents].[Amount] END AS [Jul],
       CASE WHEN [Month].[Number] = 8 THEN [Rents].[Amount] END AS [Aug],
       CASE WHEN [Month].[Number] = 9 THEN [Rents].[Amount] END AS [Sep],
       CASE WHEN [Month].[Number] = 10 THEN [Rents].[Amount] END AS [Oct],
       CASE WHEN [Month].[Number] = 11 THEN [Rents].[Amount] END AS [Nov],
       CASE WHEN [Month].[Number] = 12 THEN [Rents].[Amount] END AS [Dec]
FROM [TenantUnit]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Rents] ON [Rents].[Tenant_ID] = [TenantUnit].[Tenant_ID] AND [Rents].[Unit_ID] = [TenantUnit].[Unit_ID]
LEFT OUTER JOIN [CalendarMonth] [Month]
    ON [Month].[Number] = CAST(SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) AS INTEGER)
WHERE [TenantUnit].[Status] <> 4;
