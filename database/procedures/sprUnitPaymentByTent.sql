-- procedure: sprUnitPaymentByTent
-- param: UID int in
-- param: TID int in
-- The payment plan of a tenancy, in the order its rows were entered.
SELECT [ID], [Unit_ID], [Tenant_ID], [PaymentType_ID], [DueDay], [Amount], [PayDay], [StartDate], [EndDate]
FROM [UnitPayment]
WHERE [Unit_ID] = :UID AND [Tenant_ID] = :TID
ORDER BY [ID];
