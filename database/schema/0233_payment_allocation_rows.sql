-- A payment with one row per allocation and the rent or charge each one paid, with the
-- payment's batch and its tenancy's people; a payment without allocations gives its own row
-- once, with no allocation ID. The payment details screen reads it both for a payment that
-- paid documents and for one that spent a prepayment or credit note.
CREATE VIEW [PaymentAllocationRows] AS
SELECT [PaymentDetails].[ID], [Payments].[ID] AS [Payments_ID], [Payments].[PaymentNum], [Payments].[PayDate],
       [Payments].[PaymentType_ID], [Payments].[Amount], [APBatch].[BaNumber], [Payments].[Payor], [Payments].[Comment],
       [Payments].[Printed], [Payments].[Prepayments_ID] AS [PayPrepayments_ID],
       [Payments].[CreditNotes_ID] AS [PayCreditNotes_ID],
       [People].[TenantNumber], [People].[FirstName], [People].[LastName], [People].[Phone1],
       [People].[PropName] AS [Name], [People].[UnitNumber],
       [PaymentDetails].[Rents_ID], [Rents].[RentNum], [Rents].[RentDate],
       [PaymentDetails].[Charges_ID], [Charges].[ChargeNum], [Charges].[ChargeDate],
       [PaymentDetails].[CreditNotes_ID], [PaymentDetails].[Prepayments_ID], [PaymentDetails].[AMOUNT] AS [Applied]
FROM [Payments]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [Payments].[APBatch_ID]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[TenantUnit_ID] =
       (SELECT MIN([TenantUnit].[ID]) FROM [TenantUnit]
        WHERE [TenantUnit].[Tenant_ID] = [Payments].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Payments].[Unit_ID])
LEFT OUTER JOIN [PaymentDetails] ON [PaymentDetails].[Payments_ID] = [Payments].[ID]
LEFT OUTER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID]
LEFT OUTER JOIN [Charges] ON [Charges].[ID] = [PaymentDetails].[Charges_ID];
