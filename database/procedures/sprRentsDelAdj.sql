-- procedure: sprRentsDelAdj
-- param: RID int in
SELECT [ID], [APBatch_ID], [Paid]
FROM [Rents]
WHERE [ID] = :RID;
