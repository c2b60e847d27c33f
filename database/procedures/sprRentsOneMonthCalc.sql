-- procedure: sprRentsOneMonthCalc
-- param: DateTo datetime in
-- param: ROrder tinyint in
-- The tenancies due a rent for the month ending DateTo: current, under notice or moving in,
-- moved in by the month's end and not moved out before the month began. Order 0 tenant
-- number, 1 last name, 2 property and unit.
-- The monthly rent is the rent in force on the month's 1st. A tenancy moving in during the
-- month takes the rent in force on the 1st of the next month: the run prorates it for the days
-- lived in, where the schedule's own first period would already hold the prorated amount.
SELECT [People].[Tenant_ID], [People].[Unit_ID], [People].[TenantNumber], [People].[FirstName], [People].[LastName],
       [People].[Phone1], [People].[MoveIn] AS [StartDate], [People].[MoveOut] AS [EndDate], [People].[Status],
       (SELECT [RentInForce].[Rent] FROM [RentInForce]
        WHERE [RentInForce].[Tenant_ID] = [People].[Tenant_ID] AND [RentInForce].[Unit_ID] = [People].[Unit_ID]
          AND [RentInForce].[FromMark] <= [People].[RentMark] AND [People].[RentMark] < [RentInForce].[UntilMark]) AS [Rent],
       [People].[PropName] AS [Name], [People].[UnitNumber]
FROM (SELECT [TenancyPeople].*,
             CASE WHEN [TenancyPeople].[MoveIn] >= '1900-01-01'
                       AND SUBSTR(CAST([TenancyPeople].[MoveIn] AS VARCHAR(30)), 1, 7) = SUBSTR([Month].[ThisMonth], 1, 7)
                  THEN [Month].[NextMonth] ELSE [Month].[ThisMonth] END AS [RentMark]
      FROM [TenancyPeople]
      CROSS JOIN (SELECT SUBSTR(CAST(:DateTo AS VARCHAR(30)), 1, 8) || '01m' AS [ThisMonth],
                         CASE SUBSTR(CAST(:DateTo AS VARCHAR(30)), 6, 2)
                              WHEN '12' THEN CAST(CAST(SUBSTR(CAST(:DateTo AS VARCHAR(30)), 1, 4) AS INTEGER) + 1 AS VARCHAR(4))
                                             || '-01-01m'
                              ELSE SUBSTR(CAST(:DateTo AS VARCHAR(30)), 1, 5)
                                   || CASE SUBSTR(CAST(:DateTo AS VARCHAR(30)), 6, 2)
                                           WHEN '01' THEN '02' WHEN '02' THEN '03' WHEN '03' THEN '04' WHEN '04' THEN '05'
                                           WHEN '05' THEN '06' WHEN '06' THEN '07' WHEN '07' THEN '08' WHEN '08' THEN '09'
                                           WHEN '09' THEN '10' WHEN '10' THEN '11' ELSE '12' END
                                   || '-01m' END AS [NextMonth]) [Month]) [People]
WHERE [People].[Status] IN (0, 2, 3) AND ([People].[MoveIn] IS NULL OR [People].[MoveIn] <= :DateTo)
  AND ([People].[MoveOut] IS NULL OR [People].[MoveOut] < '1900-01-01'
       OR SUBSTR(CAST([People].[MoveOut] AS VARCHAR(30)), 1, 7) >= SUBSTR(CAST(:DateTo AS VARCHAR(30)), 1, 7))
ORDER BY CASE WHEN :ROrder = 0 THEN [People].[TenantNumber] WHEN :ROrder = 1 THEN [People].[LastName]
              ELSE [People].[PropNumber] END,
         CASE WHEN :ROrder = 1 THEN [People].[FirstName] ELSE '' END,
         CASE WHEN :ROrder = 2 THEN [People].[UOrder] ELSE 0 END, [People].[UnitNumber], [People].[TenantNumber];
