-- procedure: updRentPaid
-- param: RID int in
UPDATE [Rents] SET [Paid] = 1 WHERE [ID] = :RID AND [Paid] = 0;
