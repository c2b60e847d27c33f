-- procedure: rptRentRollUnit
-- param: PID int in
-- param: Year varchar(4) in
-- The rent roll of a year ("All" or none: every year; property 0: all), in unit order.
SELECT * FROM [RentRollYears]
WHERE (:PID = 0 OR [Property_ID] = :PID) AND [RentYear] = CASE WHEN COALESCE(:Year, '') = '' THEN 'All' ELSE :Year END
ORDER BY [Number], [UOrder], [UnitNumber], [TenantNumber];
