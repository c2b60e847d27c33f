-- procedure: updChargeInvPrint
-- param: CID int in
-- The charge went out: printed, previewed or exported.
UPDATE [Charges] SET [Printed] = 1 WHERE [ID] = :CID;
