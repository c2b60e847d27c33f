-- The rent roll joins each tenancy to its own rents before adding them up, so a year's roll
-- reads the rents through their tenancy index instead of totalling every tenancy first.
DROP VIEW [RentRollYears];

DROP VIEW [RentYearTotals];

-- Per tenancy and year its rents added up by calendar month, and the same over every year
-- under the year "All".
CREATE VIEW [RentRollYears] AS
SELECT [People].[TenantUnit_ID], [People].[Property_ID], [People].[PropNumber] AS [Number], [People].[PropName] AS [Name],
       [People].[SingleUnit], [People].[UOrder], [People].[UnitNumber], [People].[TenantNumber], [People].[LastName],
       [People].[FirstName], [People].[Phone1], [Rents].[Tenant_ID], [Rents].[Unit_ID],
       CASE WHEN [Span].[Whole] = 1 THEN 'All' ELSE SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 4) END AS [RentYear],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '01' THEN [Rents].[Amount] END) AS [Jan],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '02' THEN [Rents].[Amount] END) AS [Feb],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '03' THEN [Rents].[Amount] END) AS [Mar],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '04' THEN [Rents].[Amount] END) AS [Apr],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '05' THEN [Rents].[Amount] END) AS [May],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '06' THEN [Rents].[Amount] END) AS [Jun],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '07' THEN [Rents].[Amount] END) AS [Jul],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '08' THEN [Rents].[Amount] END) AS [Aug],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '09' THEN [Rents].[Amount] END) AS [Sep],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '10' THEN [Rents].[Amount] END) AS [Oct],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '11' THEN [Rents].[Amount] END) AS [Nov],
       SUM(CASE WHEN SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 6, 2) = '12' THEN [Rents].[Amount] END) AS [Dec]
FROM [TenancyPeople] [People]
INNER JOIN [Rents] ON [Rents].[Tenant_ID] = [People].[Tenant_ID] AND [Rents].[Unit_ID] = [People].[Unit_ID]
CROSS JOIN (SELECT 0 AS [Whole] UNION ALL SELECT 1 AS [Whole]) [Span]
WHERE [People].[Status] <> 4
GROUP BY [People].[TenantUnit_ID], [People].[Property_ID], [People].[PropNumber], [People].[PropName], [People].[SingleUnit],
         [People].[UOrder], [People].[UnitNumber], [People].[TenantNumber], [People].[LastName], [People].[FirstName],
         [People].[Phone1], [Rents].[Tenant_ID], [Rents].[Unit_ID],
         CASE WHEN [Span].[Whole] = 1 THEN 'All' ELSE SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 4) END;
