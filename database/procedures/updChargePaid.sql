-- procedure: updChargePaid
-- param: CID int in
UPDATE [Charges] SET [Paid] = 1 WHERE [ID] = :CID AND [Paid] = 0;
