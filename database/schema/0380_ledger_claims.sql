-- Which company document each ledger copy an export wrote belongs to, recorded before the
-- ledger keeps the copy. The ledger keeps numbers in capitals, so its copy cannot tell "p-1"
-- from "P-1": after a stop between the ledger's commit and the stamps, this row still can.
-- Family is the export's kind of document; BaNumber the ledger batch that holds the copy.
CREATE TABLE [LedgerClaims] (
    [Family] SMALLINT NOT NULL,
    [Document_ID] INTEGER NOT NULL,
    [BaNumber] INTEGER NOT NULL,
    PRIMARY KEY ([Family], [Document_ID])
);
