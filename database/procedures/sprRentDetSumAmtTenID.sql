-- procedure: sprRentDetSumAmtTenID
-- param: TENID int in
SELECT SUM([Amount]) AS [RentDetSum]
FROM [RentDetail]
WHERE [TenantID] = :TENID;
