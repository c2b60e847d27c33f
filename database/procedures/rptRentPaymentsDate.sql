-- procedure: rptRentPaymentsDate
-- param: PID int in
-- param: Year varchar(4) in
-- param: Month varchar(2) in
-- param: PTID int in
-- The payments of the rents dated in one month (property 0: all; type 0: every type), in payment date order.
SELECT * FROM [RentPaymentRows]
WHERE (:PID = 0 OR [PropID] = :PID) AND (:PTID = 0 OR [PaymentType_ID] = :PTID) AND [RentMonth] = :Year || '-' || :Month
ORDER BY [PayDate] NULLS FIRST, [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY, [RentNum] COLLATE NOCASE, [RentNum] COLLATE BINARY, [PaymentNum] COLLATE NOCASE, [PaymentNum] COLLATE BINARY;
