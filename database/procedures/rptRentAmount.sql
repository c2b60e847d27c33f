-- procedure: rptRentAmount
-- param: PID int in
-- param: Year varchar(4) in
-- param: Month varchar(2) in
-- The rents dated in one month (property 0: all), in rent amount order.
SELECT * FROM [RentMonthRows]
WHERE (:PID = 0 OR [PropID] = :PID) AND [RentMonth] = :Year || '-' || :Month
ORDER BY [Amount], [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY, [RentNum] COLLATE NOCASE, [RentNum] COLLATE BINARY;
