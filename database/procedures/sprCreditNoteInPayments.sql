-- procedure: sprCreditNoteInPayments
-- param: CID int in
-- The payments that spent the credit note: any row keeps it from being deleted.
SELECT [ID]
FROM [Payments]
WHERE [CreditNotes_ID] = :CID AND [CreditNotes_ID] <> 0;
