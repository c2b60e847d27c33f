-- procedure: rptPreRentPAPPDC
-- param: Start datetime in
-- param: End datetime in
-- The pre-authorised payments and post-dated cheques of the tenancies' payment plans that run
-- in the month from Start to End.
SELECT [Property].[Number], [Property].[Name], [Unit].[UnitNumber], [Tenant].[TenantNumber], [Contact].[FirstName],
       [Contact].[LastName], [PaymentType].[Code], [UnitPayment].[Amount], [UnitPayment].[StartDate]
FROM [UnitPayment]
INNER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [UnitPayment].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [UnitPayment].[Unit_ID]
INNER JOIN [Tenant] ON [Tenant].[ID] = [UnitPayment].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [UnitPayment].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [UnitPayment].[PaymentType_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [UnitPayment].[PaymentType_ID] <> 0
  AND [UnitPayment].[PaymentType_ID] IN (SELECT [P_PAPPayment_ID] FROM [Defaults] WHERE [ID] = 1
                                         UNION SELECT [P_PDCPayment_ID] FROM [Defaults] WHERE [ID] = 1)
  AND [TenantUnit].[Status] IN (0, 2, 3)
  AND ([UnitPayment].[StartDate] IS NULL OR [UnitPayment].[StartDate] <= :End)
  AND ([UnitPayment].[EndDate] IS NULL OR [UnitPayment].[EndDate] < '1900-01-01' OR [UnitPayment].[EndDate] >= :Start)
ORDER BY [Property].[Number], [Unit].[UOrder], [Unit].[UnitNumber], [Tenant].[TenantNumber];
