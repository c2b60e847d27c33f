-- A record of an export's copies counts only once the ledger kept them: it is written before
-- the ledger's commit and marked kept after it. A record left unmarked by an export stopped in
-- between is looked at by the next one that holds the ledger, and taken back when the ledger's
-- batch does not bear it out. Records made before this step stand as they were.
ALTER TABLE [LedgerClaims] ADD [Kept] SMALLINT NOT NULL DEFAULT 1;
CREATE INDEX [IX_LedgerClaims_Kept] ON [LedgerClaims] ([Kept], [Family]);
