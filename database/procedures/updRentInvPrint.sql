-- procedure: updRentInvPrint
-- param: RID int in
-- The rent went out: printed, previewed or exported.
UPDATE [Rents] SET [Printed] = 1 WHERE [ID] = :RID;
