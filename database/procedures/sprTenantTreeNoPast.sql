-- procedure: sprTenantTreeNoPast
-- param: UID int in
-- param: Pattern varchar(250) in
-- param: Rows int in
-- As sprTenantTree, without the past (1) and cancelled (4) tenancies.
SELECT [ID], [Unit_ID], [Property_ID], [Status], [TenantNumber], [LastName], [FirstName] FROM [TenancyNodes]
WHERE [Status] NOT IN (1, 4) AND (:UID = 0 OR [Unit_ID] = :UID) AND (:Pattern = '%' OR [NodeText] LIKE :Pattern ESCAPE '!')
ORDER BY [PropNumber] COLLATE NOCASE, [PropNumber] COLLATE BINARY, [Property_ID], [UOrder], [Unit_ID],
         [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY, [ID] LIMIT :Rows;
