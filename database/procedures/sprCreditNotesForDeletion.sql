-- procedure: sprCreditNotesForDeletion
-- param: CID int in
SELECT [ID], [APBatch_ID], [Applied], [Tenant_ID]
FROM [CreditNotes]
WHERE [ID] = :CID;
