-- The arrears reports' documents meet their tenancy as an outer join that keeps only the rows
-- that found one. The rows are those of the inner join, but PostgreSQL no longer judges the
-- join on two columns that go together (tenant and unit) as if they were independent: it
-- expected a handful of rows for every document of the company, and read the people of each
-- document one by one instead of all at once. The test is a COALESCE, not IS NOT NULL: the
-- server turns a test that a missing row fails back into the inner join.
DROP VIEW [ArrearsDocuments];

CREATE VIEW [ArrearsDocuments] AS
SELECT [Docs].[Rent], [Docs].[Charge], [Docs].[Doc_ID], [Docs].[Invoice], [Docs].[InvDate], [Docs].[DueDate],
       [Docs].[Amount], [Docs].[Tenant_ID], [People].[Property_ID], [People].[PropName] AS [Name], [People].[TenantNumber],
       [People].[FirstName], [People].[LastName], [People].[Phone1], [People].[UnitNumber], [People].[Status]
FROM (SELECT 1 AS [Rent], 0 AS [Charge], [ID] AS [Doc_ID], [RentNum] AS [Invoice], [RentDate] AS [InvDate], [DueDate],
             [Amount], [Tenant_ID], [Unit_ID]
      FROM [Rents]
      UNION ALL
      SELECT 0, 1, [ID], [ChargeNum], [ChargeDate], [DueDate], [Amount], [Tenant_ID], [Unit_ID]
      FROM [Charges]) [Docs]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Docs].[Tenant_ID] AND [People].[Unit_ID] = [Docs].[Unit_ID]
WHERE COALESCE([People].[TenantUnit_ID], 0) <> 0;
