-- procedure: rptRentName
-- param: PID int in
-- param: Year varchar(4) in
-- param: Month varchar(2) in
-- The rents dated in one month (property 0: all), in last name order: one row per rent with its
-- latest payment and the total allocated to it.
SELECT [Rents].[Paid], [Rents].[RentDate], [Rents].[RentNum], [Rents].[Amount],
       [LastPayment].[PayDate], [PaymentType].[Code] AS [PayCode], [PaymentType].[Name] AS [PayName],
       (SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails]
        WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID]) AS [PayAmt],
       [Rents].[Printed], [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName], [Contact].[Phone1],
       [Unit].[UnitNumber], [Property].[ID] AS [PropID], [Property].[Name], [APBatch].[BaNumber],
       [Rents].[PaymentType_ID]
FROM [Rents]
INNER JOIN [Tenant] ON [Tenant].[ID] = [Rents].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [Rents].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Rents].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Rents].[Unit_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [Payments] [LastPayment] ON [LastPayment].[ID] =
       (SELECT MAX([PaymentDetails].[Payments_ID]) FROM [PaymentDetails] WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID])
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [LastPayment].[PaymentType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Rents].[APBatch_ID]
WHERE (:PID = 0 OR [Unit].[Property_ID] = :PID)
  AND SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 7) = :Year || '-' || :Month
ORDER BY [Contact].[LastName], [Contact].[FirstName], [Tenant].[TenantNumber], [Rents].[RentNum];
