-- Every tenancy shown reads its notices by tenant.
CREATE INDEX [IX_Notice_Tenant] ON [Notice] ([Tenant_ID], [Unit_ID]);
