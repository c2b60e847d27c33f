-- The arrears reports' documents: the rents and charges are put together first and joined to
-- their tenancy's people once, so the server reads the people in one pass instead of once for
-- each half.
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
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Docs].[Tenant_ID] AND [People].[Unit_ID] = [Docs].[Unit_ID];
