-- procedure: rptTenantListName
-- param: Status int in
-- The tenancies of one status (0 every status, else the status code plus one), in last name order.
SELECT [TenantNumber], [Status], [LastName], [FirstName], [Phone1], [PropName] AS [Property], [UnitNumber]
FROM [TenancyPeople]
WHERE :Status = 0 OR [Status] = :Status - 1
ORDER BY COALESCE([LastName], '') COLLATE NOCASE, COALESCE([LastName], '') COLLATE BINARY, COALESCE([FirstName], '') COLLATE NOCASE, COALESCE([FirstName], '') COLLATE BINARY, [TenantNumber] COLLATE NOCASE,
         [TenantNumber] COLLATE BINARY;
