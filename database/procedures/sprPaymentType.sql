-- procedure: sprPaymentType
-- param: PID int in
-- How a payment moves money: 0 new money, 1 the rest of an earlier document.
SELECT [TransType] FROM [Payments] WHERE [ID] = :PID;
