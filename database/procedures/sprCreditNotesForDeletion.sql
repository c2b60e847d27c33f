-- procedure: sprCreditNotesForDeletion
-- param: CID int in
SELECT [ID], [APBatch_ID], [Applied]
FROM [CreditNotes]
WHERE [ID] = :CID;
