-- Who a tenancy's documents go to: the tenant, the unit's own address and the mailing
-- address as they stand, the property's address, and the addressee lines a receipt uses
-- (the unit's address when it has a first street line, else the mailing address, never mixed).
CREATE VIEW [DocumentTenancy] AS
SELECT [People].[TenantUnit_ID], [People].[Tenant_ID], [People].[Unit_ID], [People].[TenantNumber],
       [People].[FirstName], [People].[LastName], [People].[Phone1],
       [Labels].[UStreet1], [Labels].[UStreet2], [Labels].[UCity], [Labels].[UProvince], [Labels].[UPostalCode],
       [Labels].[Street1], [Labels].[Street2], [Labels].[City], [Labels].[Province], [Labels].[PostalCode],
       CASE WHEN [Labels].[UStreet1] IS NULL THEN [Labels].[Street1] ELSE [Labels].[UStreet1] END AS [AStreet1],
       CASE WHEN [Labels].[UStreet1] IS NULL THEN [Labels].[Street2] ELSE [Labels].[UStreet2] END AS [AStreet2],
       CASE WHEN [Labels].[UStreet1] IS NULL THEN [Labels].[City] ELSE [Labels].[UCity] END AS [ACity],
       CASE WHEN [Labels].[UStreet1] IS NULL THEN [Labels].[Province] ELSE [Labels].[UProvince] END AS [AProvince],
       CASE WHEN [Labels].[UStreet1] IS NULL THEN [Labels].[PostalCode] ELSE [Labels].[UPostalCode] END AS [APostalCode],
       [PropAddress].[Street1] AS [PStreet1], [PropAddress].[Street2] AS [PStreet2], [PropCity].[Name] AS [PCity],
       [PropProvince].[Name] AS [PProvince], [PropAddress].[PostalCode] AS [PPostalCode],
       [People].[PropName] AS [Name], [People].[UnitNumber]
FROM [TenancyPeople] [People]
INNER JOIN [TenancyLabels] [Labels] ON [Labels].[TenantUnit_ID] = [People].[TenantUnit_ID]
INNER JOIN [Property] ON [Property].[ID] = [People].[Property_ID]
LEFT OUTER JOIN [Address] [PropAddress] ON [PropAddress].[ID] = [Property].[Address_ID]
LEFT OUTER JOIN [City] [PropCity] ON [PropCity].[ID] = [PropAddress].[City_ID]
LEFT OUTER JOIN [Province] [PropProvince] ON [PropProvince].[ID] = [PropAddress].[Province_ID];

-- A new printing settings row also names the shipped receipt, invoice and credit-note layouts.
DROP VIEW [PrintingInfoDefaults];
CREATE VIEW [PrintingInfoDefaults] AS
SELECT [ID] AS [User_ID],
       'Exported Rents.rpt' AS [prExRent], 'Exported Charges.rpt' AS [prExCharge],
       'Exported Credit Notes.rpt' AS [prExCredit], 'Exported Payments.rpt' AS [prExPayment],
       'Exported Prepayments.rpt' AS [prExPrepay], 'Tenant Ledger.rpt' AS [prTenantLedger],
       'Offer Sheet.rpt' AS [prOfferSheetMR], 'Offer Sheet.rpt' AS [prOfferSheetSA],
       'Offer Sheet.rpt' AS [prOfferSheetRGI],
       'Payment Receipt.rpt' AS [prPaymentRec], 'Prepayment Receipt.rpt' AS [prPrepayRec],
       'Rent Invoice.rpt' AS [prRentInv], 'Charge Invoice.rpt' AS [prChargeInv],
       'Credit Note.rpt' AS [prCreditNote]
FROM [Users];
