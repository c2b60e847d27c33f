-- procedure: updCreditNoteInvPrint
-- param: CNID int in
-- The credit note went out: printed, previewed or exported.
UPDATE [CreditNotes] SET [Printed] = 1 WHERE [ID] = :CNID;
