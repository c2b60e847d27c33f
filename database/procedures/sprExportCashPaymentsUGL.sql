-- procedure: sprExportCashPaymentsUGL
-- The payments to send as cash-method receipts, not yet in an accounting batch, with the accounts of the unit, by number.
SELECT * FROM [ExportPaymentRows]
WHERE [UnitGL] = 1 AND [APBatch_ID] = 0
ORDER BY [PaymentNum] COLLATE NOCASE, [PaymentNum] COLLATE BINARY;
