-- procedure: sprRentInForce
-- param: TID int in
-- param: UID int in
-- param: OnDate datetime in
-- The rent in force for the tenancy on the day; no row when none is. The same answer as the
-- RentInForce view, read from the tenancy's own periods by their index: the stretch holding
-- the day belongs to the first entered period that covers the day itself. Through the view,
-- whose marks are a union over every schedule, a database would build every stretch first.
SELECT [UnitRent].[Rent], [UnitRent].[ID] AS [UnitRent_ID]
FROM [UnitRent]
WHERE [UnitRent].[ID] = (SELECT MIN([P].[ID]) FROM [RentSchedulePeriods] [P]
                         WHERE [P].[Tenant_ID] = :TID AND [P].[Unit_ID] = :UID
                           AND [P].[FromMark] <= SUBSTR(CAST(:OnDate AS VARCHAR(30)), 1, 10) || 'm'
                           AND SUBSTR(CAST(:OnDate AS VARCHAR(30)), 1, 10) || 'm' < [P].[UntilMark])
UNION ALL
SELECT [TenantUnit].[Rent], 0
FROM [TenantUnit]
WHERE [TenantUnit].[Tenant_ID] = :TID AND [TenantUnit].[Unit_ID] = :UID
  AND NOT EXISTS (SELECT 1 FROM [UnitRent]
                  WHERE [UnitRent].[Tenant_ID] = :TID AND [UnitRent].[Unit_ID] = :UID);
