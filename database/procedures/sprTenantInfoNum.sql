-- procedure: sprTenantInfoNum
-- param: TNum varchar(20) in
-- A tenant's tenancies by tenant number, the current one first.
SELECT [TenantUnit].[Tenant_ID], [Tenant].[TenantNumber], [TenantUnit].[Unit_ID], [Contact].[FirstName],
       [Contact].[LastName], [Property].[Name], [Unit].[UnitNumber], [Contact].[Phone1],
       (SELECT MAX([UnitPayment].[DueDay]) FROM [UnitPayment]
        WHERE [UnitPayment].[Tenant_ID] = [TenantUnit].[Tenant_ID] AND [UnitPayment].[Unit_ID] = [TenantUnit].[Unit_ID]) AS [DueDay],
       [TenantUnit].[IsMarketRent], [TenantUnit].[Rent], [TenantUnit].[StartDate],
       [TenantUnit].[MoveOut] AS [ResponsibilityDate], [Tenant].[PaymentType_ID]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE TRIM([Tenant].[TenantNumber]) = TRIM(:TNum)
ORDER BY CASE [TenantUnit].[Status] WHEN 0 THEN 0 WHEN 2 THEN 1 WHEN 3 THEN 2 ELSE 3 END, [TenantUnit].[ID] DESC;
