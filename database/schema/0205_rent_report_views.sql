-- What the rent reports read, joined once: a tenancy with its tenant, person, unit and
-- property, and the rents with their payments. Months are compared as "yyyy-mm" text.
CREATE VIEW [TenancyPeople] AS
SELECT [TenantUnit].[ID] AS [TenantUnit_ID], [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID], [TenantUnit].[Status],
       [TenantUnit].[IsMarketRent], [TenantUnit].[StartDate], [TenantUnit].[MoveIn], [TenantUnit].[MoveOut],
       [TenantUnit].[Rent], [Tenant].[TenantNumber], [Tenant].[Notes], [Tenant].[PaymentType_ID],
       [Contact].[LastName], [Contact].[FirstName], [Contact].[Phone1], [Unit].[UnitNumber], [Unit].[UOrder],
       [Unit].[UnitType_ID], [Unit].[Property_ID], [Property].[Number] AS [PropNumber], [Property].[Name] AS [PropName],
       [Property].[SingleUnit]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID];

-- One row per rent of a tenancy: its latest payment and the total allocated to it.
CREATE VIEW [RentMonthRows] AS
SELECT [Rents].[Paid], [Rents].[RentDate], [Rents].[RentNum], [Rents].[Amount], [LastPayment].[PayDate],
       [PaymentType].[Code] AS [PayCode], [PaymentType].[Name] AS [PayName],
       (SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
        WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID]) AS [PayAmt],
       [Rents].[Printed], [People].[TenantNumber], [People].[LastName], [People].[FirstName], [People].[Phone1],
       [People].[UnitNumber], [People].[Property_ID] AS [PropID], [People].[PropName] AS [Name], [APBatch].[BaNumber],
       [Rents].[PaymentType_ID], SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 7) AS [RentMonth]
FROM [Rents]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Rents].[Tenant_ID] AND [People].[Unit_ID] = [Rents].[Unit_ID]
LEFT OUTER JOIN [Payments] [LastPayment] ON [LastPayment].[ID] =
       (SELECT MAX([PaymentDetails].[Payments_ID]) FROM [PaymentDetails] WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID])
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [LastPayment].[PaymentType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Rents].[APBatch_ID];

-- One row per payment allocated to a rent of a tenancy.
CREATE VIEW [RentPaymentRows] AS
SELECT [Rents].[Paid], [Rents].[RentDate], [Payments].[PaymentNum], [Rents].[RentNum], [Rents].[Amount] AS [RentAmt],
       [Payments].[PayDate], [PaymentType].[Code] AS [PayCode], [PaymentType].[Name] AS [PayName],
       [PaymentDetails].[AMOUNT] AS [PayAmt], [Payments].[Printed], [People].[TenantNumber], [People].[LastName],
       [People].[FirstName], [People].[Phone1], [People].[UnitNumber], [People].[Property_ID] AS [PropID],
       [People].[PropName] AS [Name], [APBatch].[BaNumber], [Payments].[PaymentType_ID],
       SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 7) AS [RentMonth]
FROM [PaymentDetails]
INNER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID]
INNER JOIN [Payments] ON [Payments].[ID] = [PaymentDetails].[Payments_ID]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Rents].[Tenant_ID] AND [People].[Unit_ID] = [Rents].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Payments].[APBatch_ID];

-- The rent roll: per tenancy and year its rents added up by calendar month, and the same
-- over every year under the year "All".
CREATE VIEW [RentYearTotals] AS
SELECT [Rents].[Tenant_ID], [Rents].[Unit_ID], CASE WHEN [Span].[Whole] = 1 THEN 'All' ELSE SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 4) END AS [RentYear],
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
FROM [Rents]
CROSS JOIN (SELECT 0 AS [Whole] UNION ALL SELECT 1 AS [Whole]) [Span]
GROUP BY [Rents].[Tenant_ID], [Rents].[Unit_ID], CASE WHEN [Span].[Whole] = 1 THEN 'All' ELSE SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 4) END;

CREATE VIEW [RentRollYears] AS
SELECT [People].[TenantUnit_ID], [People].[Property_ID], [People].[PropNumber] AS [Number], [People].[PropName] AS [Name],
       [People].[SingleUnit], [People].[UOrder], [People].[UnitNumber], [People].[TenantNumber], [People].[LastName],
       [People].[FirstName], [People].[Phone1], [Totals].*
FROM [TenancyPeople] [People]
INNER JOIN [RentYearTotals] [Totals] ON [Totals].[Tenant_ID] = [People].[Tenant_ID] AND [Totals].[Unit_ID] = [People].[Unit_ID]
WHERE [People].[Status] <> 4;
