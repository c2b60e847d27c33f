-- procedure: updTenantExported
-- param: TID int in
UPDATE [Tenant]
SET [Exported] = 1
WHERE [ID] = :TID;
