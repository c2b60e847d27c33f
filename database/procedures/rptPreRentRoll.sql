-- procedure: rptPreRentRoll
-- param: TID int in
-- The tenants in a unit before a rent run (tenant 0: every tenant): current, under notice or
-- moving in, with the last post-dated cheque plan of the tenancy.
SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID], [Property].[Number] AS [PropNumber],
       [Property].[Name] AS [PropName], [Unit].[UnitNumber], [UnitType].[Name] AS [UnitTypeName],
       [Tenant].[TenantNumber], [Contact].[FirstName], [Contact].[LastName], [Contact].[Phone1], [Tenant].[Notes],
       [TenantUnit].[MoveIn], [TenantUnit].[Rent], [TenantUnit].[MoveOut] AS [ResponsibilityDate],
       [PDC].[EndDate] AS [PDCEndDate], [PDC].[Amount] AS [PDCAmount]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [UnitType] ON [UnitType].[ID] = [Unit].[UnitType_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [UnitPayment] [PDC] ON [PDC].[ID] =
       (SELECT MAX([UnitPayment].[ID]) FROM [UnitPayment]
        WHERE [UnitPayment].[Tenant_ID] = [TenantUnit].[Tenant_ID] AND [UnitPayment].[Unit_ID] = [TenantUnit].[Unit_ID]
          AND [UnitPayment].[PaymentType_ID] <> 0
          AND [UnitPayment].[PaymentType_ID] = (SELECT [P_PDCPayment_ID] FROM [Defaults] WHERE [ID] = 1))
WHERE (:TID = 0 OR [TenantUnit].[Tenant_ID] = :TID)
  AND [TenantUnit].[Status] IN (0, 2, 3)
ORDER BY [Property].[Number], [Unit].[UOrder], [Unit].[UnitNumber], [Tenant].[TenantNumber];
