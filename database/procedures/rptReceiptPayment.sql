-- procedure: rptReceiptPayment
-- param: PID int in
-- A payment with each document it paid, in the order it was applied; a payment applied to
-- nothing yet gives one row without a document. It goes to the tenant's mailing address.
SELECT [Payments].[Tenant_ID], [Payments].[Unit_ID], [Payments].[Amount], [Payments].[PaymentNum],
       [Payments].[PayDate], [PaymentType].[Code], [Who].[TenantNumber], [Who].[FirstName], [Who].[LastName],
       [Who].[Street1], [Who].[Street2], [Who].[City], [Who].[Province], [Who].[PostalCode], [Who].[Name], [Who].[UnitNumber],
       [Payments].[Payor], [Payments].[Comment],
       [PaymentDetails].[Rents_ID], [Rents].[RentNum], [Rents].[Comment] AS [RentComm], [Rents].[RentDate],
       [PaymentDetails].[Charges_ID], [Charges].[ChargeNum], [Charges].[Comment] AS [ChargeComm], [Charges].[ChargeDate],
       [Prepayments].[PrePayNumber], [Prepayments].[Comment] AS [PrePayComm], [Prepayments].[PrePayDate],
       [PaymentDetails].[AMOUNT] AS [Applied]
FROM [Payments]
INNER JOIN [DocumentTenancy] [Who] ON [Who].[Tenant_ID] = [Payments].[Tenant_ID] AND [Who].[Unit_ID] = [Payments].[Unit_ID]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN [PaymentDetails] ON [PaymentDetails].[Payments_ID] = [Payments].[ID]
LEFT OUTER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID]
LEFT OUTER JOIN [Charges] ON [Charges].[ID] = [PaymentDetails].[Charges_ID]
LEFT OUTER JOIN [Prepayments] ON [Prepayments].[ID] = [PaymentDetails].[Prepayments_ID]
WHERE [Payments].[ID] = :PID
ORDER BY [PaymentDetails].[ID];
