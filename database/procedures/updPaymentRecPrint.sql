-- procedure: updPaymentRecPrint
-- param: PID int in
-- The payment went out: printed, previewed or exported.
UPDATE [Payments] SET [Printed] = 1 WHERE [ID] = :PID;
