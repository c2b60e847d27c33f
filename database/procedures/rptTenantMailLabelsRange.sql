-- procedure: rptTenantMailLabelsRange
-- param: START varchar(20) in
-- param: END varchar(20) in
-- The labels of the tenancies whose tenant numbers run from START to END, by tenant number.
SELECT * FROM [TenancyLabels] WHERE [TenantNumber] COLLATE NOCASE >= :START COLLATE NOCASE AND [TenantNumber] COLLATE NOCASE <= :END COLLATE NOCASE
ORDER BY [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY;
