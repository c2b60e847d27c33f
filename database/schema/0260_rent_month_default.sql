-- A new user's settings row also names the shipped layout for the month's rents, so the
-- rents report runs without first choosing a layout.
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
       'Credit Note.rpt' AS [prCreditNote], 'Rents.rpt' AS [prRentMonth]
FROM [Users];
