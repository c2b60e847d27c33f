-- Choosing an order for the payments list's seven outer joins took PostgreSQL longer than
-- reading the rows, and it chose twice for every list (its first rows, then the rest). The
-- tenancy's lookups are joined as one group under the payment, the applicant and its contact
-- joined to each other inside it, so the server weighs few orders. Every row and column is
-- what the chain of joins gave: a payment without its tenancy row still lists with empty
-- names, and so does one whose applicant has lost its contact. The first rows are still read
-- by the date index.
DROP VIEW [PaymentListRows];

CREATE VIEW [PaymentListRows] AS
SELECT [Payments].[ID], [Payments].[PaymentNum], [Payments].[Tenant_ID], [Payments].[Unit_ID], [Tenant].[TenantNumber],
       [Contact].[LastName], [Contact].[FirstName], [Contact].[Phone1], [Property].[Name], [Unit].[UnitNumber],
       [Payments].[PaymentType_ID], [PaymentType].[Code], [Payments].[Amount], [Payments].[PayDate], [Payments].[Printed],
       [Payments].[Comment], [Payments].[Payor], [Payments].[APBatch_ID]
FROM [Payments]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
LEFT OUTER JOIN ([TenantUnit]
    LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
    LEFT OUTER JOIN ([Unit] LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID])
        ON [Unit].[ID] = [TenantUnit].[Unit_ID]
    LEFT OUTER JOIN ([Applicant] INNER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID])
        ON [Applicant].[ID] = [TenantUnit].[Applicant_ID])
    ON [TenantUnit].[Tenant_ID] = [Payments].[Tenant_ID] AND [TenantUnit].[Unit_ID] = [Payments].[Unit_ID];
