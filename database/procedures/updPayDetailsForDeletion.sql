-- procedure: updPayDetailsForDeletion
-- param: PID int in
DELETE FROM [PaymentDetails] WHERE [Payments_ID] = :PID;
