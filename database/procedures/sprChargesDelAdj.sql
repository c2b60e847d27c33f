-- procedure: sprChargesDelAdj
-- param: CID int in
SELECT [ID], [APBatch_ID], [Paid]
FROM [Charges]
WHERE [ID] = :CID;
