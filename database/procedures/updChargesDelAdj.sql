-- procedure: updChargesDelAdj
-- param: CID int in
-- An exported charge keeps its paid mark: the accounting package already holds it.
UPDATE [Charges] SET [Paid] = 0 WHERE [ID] = :CID AND [APBatch_ID] = 0;
