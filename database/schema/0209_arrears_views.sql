-- What a tenancy's rents and charges owe: each document on its own date for its amount, and
-- each payment applied to it on the payment's date for minus what it took. What a document
-- still owes as of a day is the sum of its entries dated on or before that day.
CREATE VIEW [ArrearsEntries] AS
SELECT 1 AS [Rent], [Rents].[ID] AS [Doc_ID], [Rents].[RentDate] AS [EntryDate], [Rents].[Amount] AS [Signed]
FROM [Rents]
UNION ALL
SELECT 1, [PaymentDetails].[Rents_ID], [Payments].[PayDate], -[PaymentDetails].[AMOUNT]
FROM [PaymentDetails]
INNER JOIN [Payments] ON [Payments].[ID] = [PaymentDetails].[Payments_ID]
WHERE [PaymentDetails].[Rents_ID] <> 0
UNION ALL
SELECT 0, [Charges].[ID], [Charges].[ChargeDate], [Charges].[Amount]
FROM [Charges]
UNION ALL
SELECT 0, [PaymentDetails].[Charges_ID], [Payments].[PayDate], -[PaymentDetails].[AMOUNT]
FROM [PaymentDetails]
INNER JOIN [Payments] ON [Payments].[ID] = [PaymentDetails].[Payments_ID]
WHERE [PaymentDetails].[Charges_ID] <> 0;

-- Every rent and charge with its tenancy's people, property and unit.
CREATE VIEW [ArrearsDocuments] AS
SELECT 1 AS [Rent], 0 AS [Charge], [Rents].[ID] AS [Doc_ID], [Rents].[RentNum] AS [Invoice],
       [Rents].[RentDate] AS [InvDate], [Rents].[DueDate], [Rents].[Amount],
       [People].[Tenant_ID], [People].[Property_ID], [People].[PropName] AS [Name], [People].[TenantNumber],
       [People].[FirstName], [People].[LastName], [People].[Phone1], [People].[UnitNumber], [People].[Status]
FROM [Rents]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Rents].[Tenant_ID] AND [People].[Unit_ID] = [Rents].[Unit_ID]
UNION ALL
SELECT 0, 1, [Charges].[ID], [Charges].[ChargeNum], [Charges].[ChargeDate], [Charges].[DueDate], [Charges].[Amount],
       [People].[Tenant_ID], [People].[Property_ID], [People].[PropName], [People].[TenantNumber],
       [People].[FirstName], [People].[LastName], [People].[Phone1], [People].[UnitNumber], [People].[Status]
FROM [Charges]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Charges].[Tenant_ID] AND [People].[Unit_ID] = [Charges].[Unit_ID];

-- A tenant's ledger: rents and charges as debits; credit notes, receipts (payments that spend
-- no prepayment or credit note) and prepayments as credits, each with the tenancy's people.
CREATE VIEW [TenantLedgerLines] AS
SELECT [Lines].[Tenant_ID], [People].[TenantNumber], [People].[LastName], [People].[FirstName], [People].[Phone1],
       [Contact].[Email], [People].[UnitNumber] AS [Unit], [People].[PropName] AS [Property], [Lines].[TransType],
       [Lines].[TransNum], [Lines].[TransDate], [Lines].[Credit], [Lines].[Debit], [Lines].[Comment]
FROM (SELECT [Tenant_ID], [Unit_ID], 'Rent' AS [TransType], [RentNum] AS [TransNum], [RentDate] AS [TransDate],
             0 AS [Credit], [Amount] AS [Debit], [Comment] FROM [Rents]
      UNION ALL
      SELECT [Tenant_ID], [Unit_ID], 'Charge', [ChargeNum], [ChargeDate], 0, [Amount], [Comment] FROM [Charges]
      UNION ALL
      SELECT [Tenant_ID], [Unit_ID], 'Credit Note', [CreditNumber], [CreditDate], [Amount], 0, [Comment] FROM [CreditNotes]
      UNION ALL
      SELECT [Tenant_ID], [Unit_ID], 'Payment', [PaymentNum], [PayDate], [Amount], 0, [Comment] FROM [Payments]
      WHERE [Prepayments_ID] = 0 AND [CreditNotes_ID] = 0
      UNION ALL
      SELECT [Tenant_ID], [Unit_ID], 'Prepayment', [PrePayNumber], [PrePayDate], [Amount], 0, [Comment] FROM [Prepayments]) [Lines]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Lines].[Tenant_ID] AND [People].[Unit_ID] = [Lines].[Unit_ID]
INNER JOIN [TenantUnit] ON [TenantUnit].[ID] = [People].[TenantUnit_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID];

-- Every document written into an accounting batch, with its batch and tenancy, by kind.
CREATE VIEW [ExportedBatchLines] AS
SELECT [Docs].[Kind], [Docs].[APBatch_ID], [APBatch].[BaType], [APBatch].[BaNumber], [APBatch].[BaDate],
       [Docs].[DocNum], [Docs].[DocType], [Docs].[Amount], [Docs].[DocDate], [Docs].[Payor], [Docs].[Comment],
       [People].[TenantNumber], [People].[FirstName], [People].[LastName], [People].[PropName] AS [Property],
       [People].[UnitNumber]
FROM (SELECT 'Rent' AS [Kind], [Rents].[APBatch_ID], [Rents].[Tenant_ID], [Rents].[Unit_ID], [Rents].[RentNum] AS [DocNum],
             [PaymentType].[Name] AS [DocType], [Rents].[Amount], [Rents].[RentDate] AS [DocDate], NULL AS [Payor],
             [Rents].[Comment]
      FROM [Rents] LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Rents].[PaymentType_ID]
      UNION ALL
      SELECT 'Charge', [Charges].[APBatch_ID], [Charges].[Tenant_ID], [Charges].[Unit_ID], [Charges].[ChargeNum],
             [ChargeType].[Name], [Charges].[Amount], [Charges].[ChargeDate], NULL, [Charges].[Comment]
      FROM [Charges] LEFT OUTER JOIN [ChargeType] ON [ChargeType].[ID] = [Charges].[ChargeType_ID]
      UNION ALL
      SELECT 'CreditNote', [APBatch_ID], [Tenant_ID], [Unit_ID], [CreditNumber], NULL, [Amount], [CreditDate], NULL, [Comment]
      FROM [CreditNotes]
      UNION ALL
      SELECT 'Payment', [Payments].[APBatch_ID], [Payments].[Tenant_ID], [Payments].[Unit_ID], [Payments].[PaymentNum],
             [PaymentType].[Name], [Payments].[Amount], [Payments].[PayDate], [Payments].[Payor], [Payments].[Comment]
      FROM [Payments] LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Payments].[PaymentType_ID]
      UNION ALL
      SELECT 'Prepayment', [Prepayments].[APBatch_ID], [Prepayments].[Tenant_ID], [Prepayments].[Unit_ID],
             [Prepayments].[PrePayNumber], [PaymentType].[Name], [Prepayments].[Amount], [Prepayments].[PrePayDate],
             [Prepayments].[Payor], [Prepayments].[Comment]
      FROM [Prepayments] LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Prepayments].[PaymentType_ID]) [Docs]
INNER JOIN [APBatch] ON [APBatch].[ID] = [Docs].[APBatch_ID]
INNER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Docs].[Tenant_ID] AND [People].[Unit_ID] = [Docs].[Unit_ID];

-- Each exported batch's number of documents and their total, by kind.
CREATE VIEW [ExportedBatchTotals] AS
SELECT [Kind], [APBatch_ID], COUNT(*) AS [Entries], SUM([Amount]) AS [Total]
FROM [ExportedBatchLines]
GROUP BY [Kind], [APBatch_ID];

-- Each tenancy's label lines: the unit's own address and the tenant's mailing address, city
-- and province by name.
CREATE VIEW [TenancyLabels] AS
SELECT [People].[TenantUnit_ID], [People].[TenantNumber], [People].[Status], [People].[FirstName], [People].[LastName],
       [UnitAddress].[Street1] AS [UStreet1], [UnitAddress].[Street2] AS [UStreet2], [UnitCity].[Name] AS [UCity],
       [UnitProvince].[Name] AS [UProvince], [UnitAddress].[PostalCode] AS [UPostalCode],
       [Mailing].[Street1], [Mailing].[Street2], [MailCity].[Name] AS [City], [MailProvince].[Name] AS [Province],
       [Mailing].[PostalCode], [People].[PropName] AS [Name], [People].[UnitNumber]
FROM [TenancyPeople] [People]
INNER JOIN [Unit] ON [Unit].[ID] = [People].[Unit_ID]
LEFT OUTER JOIN [Address] [UnitAddress] ON [UnitAddress].[ID] = [Unit].[Address_ID]
LEFT OUTER JOIN [City] [UnitCity] ON [UnitCity].[ID] = [UnitAddress].[City_ID]
LEFT OUTER JOIN [Province] [UnitProvince] ON [UnitProvince].[ID] = [UnitAddress].[Province_ID]
INNER JOIN [TenantUnit] ON [TenantUnit].[ID] = [People].[TenantUnit_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [Address] [Mailing] ON [Mailing].[ID] = [Contact].[Address_ID]
LEFT OUTER JOIN [City] [MailCity] ON [MailCity].[ID] = [Mailing].[City_ID]
LEFT OUTER JOIN [Province] [MailProvince] ON [MailProvince].[ID] = [Mailing].[Province_ID];
