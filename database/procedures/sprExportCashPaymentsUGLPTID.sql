-- procedure: sprExportCashPaymentsUGLPTID
-- param: PTID int in
-- The payments of one payment type to send as cash-method receipts, not yet in an accounting batch, with the accounts of the unit, by number.
SELECT * FROM [ExportPaymentRows]
WHERE [UnitGL] = 1 AND [APBatch_ID] = 0 AND [PaymentType_ID] = :PTID
ORDER BY [PaymentNum] COLLATE NOCASE, [PaymentNum] COLLATE BINARY;
