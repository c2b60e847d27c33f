-- procedure: sprUserPrintingInfo
-- param: UID int in
-- A user without a settings row gets one with the defaults on first use.
INSERT INTO [UserPrintingInfo] ([User_ID], [prExRent], [prExCharge], [prExCredit], [prExPayment], [prExPrepay],
    [prTenantLedger], [prOfferSheetMR], [prOfferSheetSA], [prOfferSheetRGI], [prPaymentRec], [prPrepayRec],
    [prRentInv], [prChargeInv], [prCreditNote], [prRentMonth])
SELECT * FROM [PrintingInfoDefaults]
WHERE [User_ID] = :UID AND NOT EXISTS (SELECT 1 FROM [UserPrintingInfo] WHERE [User_ID] = :UID);
SELECT * FROM [UserPrintingInfo] WHERE [User_ID] = :UID;
