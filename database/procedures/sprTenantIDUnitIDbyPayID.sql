-- procedure: sprTenantIDUnitIDbyPayID
-- param: PID int in
-- The tenancy of one payment.
SELECT [Tenant_ID], [Unit_ID]
FROM [Payments]
WHERE [ID] = :PID;
