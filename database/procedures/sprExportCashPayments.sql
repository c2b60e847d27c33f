-- procedure: sprExportCashPayments
-- The payments to send as cash-method receipts, not yet in an accounting batch, with the accounts of the property, by number.
SELECT * FROM [ExportPaymentRows]
WHERE [UnitGL] = 0 AND [APBatch_ID] = 0
ORDER BY [PaymentNum] COLLATE NOCASE, [PaymentNum] COLLATE BINARY;
