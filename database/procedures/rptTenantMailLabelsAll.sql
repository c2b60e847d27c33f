-- procedure: rptTenantMailLabelsAll
-- The labels of the current tenancies, by tenant number.
SELECT * FROM [TenancyLabels] WHERE [Status] = 0 ORDER BY [TenantNumber] COLLATE NOCASE, [TenantNumber] COLLATE BINARY;
