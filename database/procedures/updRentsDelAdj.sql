-- procedure: updRentsDelAdj
-- param: RID int in
-- An exported rent keeps its paid mark: the accounting package already holds it.
UPDATE [Rents] SET [Paid] = 0 WHERE [ID] = :RID AND [APBatch_ID] = 0;
