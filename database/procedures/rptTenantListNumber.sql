-- procedure: rptTenantListNumber
-- param: Status int in
-- The tenancies of one status (0 every status, else the status code plus one), in tenant number order.
SELECT [TenantNumber], [Status], [LastName], [FirstName], [Phone1], [PropName] AS [Property], [UnitNumber]
FROM [TenancyPeople]
WHERE :Status = 0 OR [Status] = :Status - 1
ORDER BY [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY;
