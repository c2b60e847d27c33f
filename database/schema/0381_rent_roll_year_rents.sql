-- Every rent dated in a year of the table of years, with its year and the calendar month it
-- falls in: the one place a rent's month is found by its date. The rolls sum these per
-- tenancy; the rent roll in unit order sums them per tenant and unit first.
DROP VIEW [RentRollYearLines];

CREATE VIEW [RentRollYearRents] AS
SELECT [Rents].[Tenant_ID], [Rents].[Unit_ID], [Year].[Year] AS [RentYear], [Month].[Number] AS [Month], [Rents].[Amount]
FROM [RentRollYear] [Year]
INNER JOIN [Rents] ON [Rents].[RentDate] >= [Year].[M01] AND [Rents].[RentDate] < [Year].[Next]
INNER JOIN [CalendarMonth] [Month]
    ON [Month].[Number] = CASE WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M07], NULL)
            THEN CASE WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M04], NULL)
                 THEN CASE WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M02], NULL) THEN 1 WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M03], NULL) THEN 2 ELSE 3 END
                 ELSE CASE WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M05], NULL) THEN 4 WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M06], NULL) THEN 5 ELSE 6 END END
            ELSE CASE WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M10], NULL)
                 THEN CASE WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M08], NULL) THEN 7 WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M09], NULL) THEN 8 ELSE 9 END
                 ELSE CASE WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M11], NULL) THEN 10 WHEN COALESCE([Rents].[RentDate], NULL) < COALESCE([Year].[M12], NULL) THEN 11 ELSE 12 END END END;

-- Every rent of a tenancy still shown dated in a year of the table of years, with its
-- property, its year and its amount under its calendar month.
CREATE VIEW [RentRollYearLines] AS
SELECT [TenantUnit].[ID] AS [TenantUnit_ID], [Unit].[Property_ID], [Rents].[RentYear],
       CASE WHEN [Rents].[Month] = 1 THEN [Rents].[Amount] END AS [Jan],
       CASE WHEN [Rents].[Month] = 2 THEN [Rents].[Amount] END AS [Feb],
       CASE WHEN [Rents].[Month] = 3 THEN [Rents].[Amount] END AS [Mar],
       CASE WHEN [Rents].[Month] = 4 THEN [Rents].[Amount] END AS [Apr],
       CASE WHEN [Rents].[Month] = 5 THEN [Rents].[Amount] END AS [May],
       CASE WHEN [Rents].[Month] = 6 THEN [Rents].[Amount] END AS [Jun],
       CASE WHEN [Rents].[Month] = 7 THEN [Rents].[Amount] END AS [Jul],
       CASE WHEN [Rents].[Month] = 8 THEN [Rents].[Amount] END AS [Aug],
       CASE WHEN [Rents].[Month] = 9 THEN [Rents].[Amount] END AS [Sep],
       CASE WHEN [Rents].[Month] = 10 THEN [Rents].[Amount] END AS [Oct],
       CASE WHEN [Rents].[Month] = 11 THEN [Rents].[Amount] END AS [Nov],
       CASE WHEN [Rents].[Month] = 12 THEN [Rents].[Amount] END AS [Dec]
FROM [RentRollYearRents] [Rents]
INNER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Rents].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Rents].[Unit_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
WHERE [TenantUnit].[Status] <> 4;
