-- procedure: updPrepaymentRecPrint
-- param: PPID int in
-- The prepayment went out: printed, previewed or exported.
UPDATE [Prepayments] SET [Printed] = 1 WHERE [ID] = :PPID;
