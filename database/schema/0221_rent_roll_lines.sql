-- The rent roll adds up each tenancy's rents of the year asked for, not every year and the
-- whole span at once: only the rows shown are totalled, and in tenancy order, without a sort.
DROP VIEW [RentRollYears];

-- Every rent of a tenancy still shown, with its people, its year and its amount under its
-- calendar month.
CREATE VIEW [RentRollLines] AS
SELECT [People].[TenantUnit_ID], [People].[Property_ID], [People].[PropNumber] AS [Number], [People].[PropName] AS [Name],
       [People].[SingleUnit], [People].[UOrder], [People].[UnitNumber], [People].[TenantNumber], [People].[LastName],
       [People].[FirstName], [People].[Phone1], [Rents].[Tenant_ID], [Rents].[Unit_ID],
       SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 4) AS [RentYear],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '01' THEN [Rents].[Amount] END AS [Jan],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '02' THEN [Rents].[Amount] END AS [Feb],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '03' THEN [Rents].[Amount] END AS [Mar],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '04' THEN [Rents].[Amount] END AS [Apr],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '05' THEN [Rents].[Amount] END AS [May],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '06' THEN [Rents].[Amount] END AS [Jun],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '07' THEN [Rents].[Amount] END AS [Jul],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '08' THEN [Rents].[Amount] END AS [Aug],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '09' THEN [Rents].[Amount] END AS [Sep],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '10' THEN [Rents].[Amount] END AS [Oct],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '11' THEN [Rents].[Amount] END AS [Nov],
       CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '12' THEN [Rents].[Amount] END AS [Dec]
FROM [TenancyPeople] [People]
INNER JOIN [Rents] ON [Rents].[Tenant_ID] = [People].[Tenant_ID] AND [Rents].[Unit_ID] = [People].[Unit_ID]
WHERE [People].[Status] <> 4;
