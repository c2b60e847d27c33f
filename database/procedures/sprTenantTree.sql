-- procedure: sprTenantTree
-- param: UID int in
-- param: Pattern varchar(250) in
-- param: Rows int in
-- Tenancy nodes, past and cancelled ones too, in the tree's order: one unit's, read when its
-- node opens, or with UID 0 every unit's. A pattern other than '%' keeps the nodes whose
-- upper-cased text is like it (! escaping the wildcards): Jump To reads no tree.
SELECT [ID], [Unit_ID], [Property_ID], [Status], [TenantNumber], [LastName], [FirstName] FROM [TenancyNodes]
WHERE (:UID = 0 OR [Unit_ID] = :UID) AND (:Pattern = '%' OR [NodeText] LIKE :Pattern ESCAPE '!')
ORDER BY [PropNumber] COLLATE NOCASE, [PropNumber] COLLATE BINARY, [Property_ID], [UOrder], [Unit_ID],
         [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY, [ID] LIMIT :Rows;
