-- Which company documents each ledger copy an export wrote belongs to, recorded before the
-- ledger keeps the copies. The ledger keeps numbers in capitals, so its copy cannot tell "p-1"
-- from "P-1": after a stop between the ledger's commit and the stamps, this record still can.
-- Family is the export's kind of document; BaNumber the ledger batch that holds the copies;
-- Documents the IDs of the documents written, separated by commas: one row for a group of
-- them, so the record costs the export a statement per group, not per document.
CREATE TABLE [LedgerClaims] (
    [ID] {IDENTITY},
    [Family] SMALLINT NOT NULL,
    [BaNumber] INTEGER NOT NULL,
    [Documents] VARCHAR(8000) NOT NULL
);
CREATE INDEX [IX_LedgerClaims_Batch] ON [LedgerClaims] ([Family], [BaNumber]);
