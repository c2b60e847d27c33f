-- procedure: insNewPaymentDetail
-- param: PID int in
-- param: CID int in
-- param: RID int in
-- param: PPID int in
-- param: CNID int in
-- param: Amount currency in
INSERT INTO [PaymentDetails] ([Payments_ID], [Charges_ID], [Rents_ID], [Prepayments_ID], [CreditNotes_ID], [AMOUNT])
VALUES (:PID, COALESCE(:CID, 0), COALESCE(:RID, 0), COALESCE(:PPID, 0), COALESCE(:CNID, 0), :Amount);
