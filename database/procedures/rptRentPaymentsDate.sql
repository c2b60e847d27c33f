-- procedure: rptRentPaymentsDate
-- param: PID int in
-- param: Year varchar(4) in
-- param: Month varchar(2) in
-- param: PTID int in
-- The payments allocated to the rents dated in one month (property 0: all; payment type 0:
-- every type), in payment date order: one row per payment and rent.
SELECT [Rents].[Paid], [Rents].[RentDate], [Payments].[PaymentNum], [Rents].[RentNum], [Rents].[Amount] AS [RentAmt],
       [Payments].[PayDate], [PaymentType].[Code] AS [PayCode], [PaymentType].[Name] AS [PayName],
       [PaymentDetails].[AMOUNT] AS [PayAmt], [Payments].[Printed], [Tenant].[TenantNumber], [Contact].[LastName],
       [Contact].[FirstName], [Contact].[Phone1], [Unit].[UnitNumber], [Property].[ID] AS [PropID], [Property].[Name],
       [APBatch].[BaNumber]
FROM [PaymentDetails]
INNER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID]
INNER JOIN [Payments] ON [Payments].[ID] = [PaymentDetails].[Payments_ID]
INNER JOIN [Tenant] ON [Tenant].[ID] = [Rents].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [Rents].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Tenant_ID] = [Rents].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Rents].[Unit_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Payments].[APBatch_ID]
WHERE (:PID = 0 OR [Unit].[Property_ID] = :PID)
  AND (:PTID = 0 OR [Payments].[PaymentType_ID] = :PTID)
  AND SUBSTR(CAST([Rents].[RentDate] AS VARCHAR(30)), 1, 7) = :Year || '-' || :Month
ORDER BY [Payments].[PayDate], [Tenant].[TenantNumber], [Rents].[RentNum], [Payments].[PaymentNum];
