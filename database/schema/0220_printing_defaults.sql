-- The layouts a user's new printing settings row names: the shipped export-batch, tenant
-- ledger and offer-sheet layouts. Names without a folder are read from the Reports folder
-- of the workstation that prints, so one company serves workstations installed anywhere.
CREATE VIEW [PrintingInfoDefaults] AS
SELECT [ID] AS [User_ID],
       'Exported Rents.rpt' AS [prExRent], 'Exported Charges.rpt' AS [prExCharge],
       'Exported Credit Notes.rpt' AS [prExCredit], 'Exported Payments.rpt' AS [prExPayment],
       'Exported Prepayments.rpt' AS [prExPrepay], 'Tenant Ledger.rpt' AS [prTenantLedger],
       'Offer Sheet.rpt' AS [prOfferSheetMR], 'Offer Sheet.rpt' AS [prOfferSheetSA],
       'Offer Sheet.rpt' AS [prOfferSheetRGI]
FROM [Users];
