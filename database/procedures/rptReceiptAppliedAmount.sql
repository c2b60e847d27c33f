-- procedure: rptReceiptAppliedAmount
-- param: PID int in
-- What a payment applied to documents in all; Null when it applied nothing.
SELECT SUM([AMOUNT]) AS [Applied] FROM [PaymentDetails] WHERE [Payments_ID] = :PID;
