-- Names and numbers sort without regard to case and the same way on every database: A-Z are
-- taken as a-z, every other character by its code ("adams, Baker, de Vries, Dunn, Ávila";
-- "T1, t10, T2, T20, t3"), whatever language the server was set up in. The lists that read
-- their first rows from an index get indexes in that order.
DROP INDEX IF EXISTS [IX_Contact_Name];
CREATE INDEX [IX_Contact_Name] ON [Contact] ([LastName] COLLATE NOCASE NULLS FIRST, [FirstName] COLLATE NOCASE NULLS FIRST);
DROP INDEX IF EXISTS [IX_Applicant_TreeOrder];
CREATE INDEX [IX_Applicant_TreeOrder] ON [Applicant] (COALESCE([AppNumber], '') COLLATE NOCASE, [ID]);
CREATE INDEX [IX_Tenant_NumberOrder] ON [Tenant] ([TenantNumber] COLLATE NOCASE, [ID]);
CREATE INDEX [IX_Property_NumberOrder] ON [Property] ([Number] COLLATE NOCASE, [ID]);

-- The arrears list's orders by tenant, name and property.
DROP INDEX IF EXISTS [IX_Rents_OwedNumber];
DROP INDEX IF EXISTS [IX_Charges_OwedNumber];
DROP INDEX IF EXISTS [IX_Rents_OwedName];
DROP INDEX IF EXISTS [IX_Charges_OwedName];
DROP INDEX IF EXISTS [IX_Rents_OwedProperty];
DROP INDEX IF EXISTS [IX_Charges_OwedProperty];
CREATE INDEX [IX_Rents_OwedNumber] ON [Rents]
([SortTenantNumber] COLLATE NOCASE NULLS FIRST, [RentDate] NULLS FIRST, [RentNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedNumber] ON [Charges]
([SortTenantNumber] COLLATE NOCASE NULLS FIRST, [ChargeDate] NULLS FIRST, [ChargeNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedName] ON [Rents]
([SortLastName] COLLATE NOCASE NULLS FIRST, [SortFirstName] COLLATE NOCASE NULLS FIRST, [SortTenantNumber] COLLATE NOCASE NULLS FIRST,
 [RentDate] NULLS FIRST, [RentNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedName] ON [Charges]
([SortLastName] COLLATE NOCASE NULLS FIRST, [SortFirstName] COLLATE NOCASE NULLS FIRST, [SortTenantNumber] COLLATE NOCASE NULLS FIRST,
 [ChargeDate] NULLS FIRST, [ChargeNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedProperty] ON [Rents]
([SortPropName] COLLATE NOCASE NULLS FIRST, [SortUnitNumber] COLLATE NOCASE NULLS FIRST, [RentDate] NULLS FIRST, [RentNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedProperty] ON [Charges]
([SortPropName] COLLATE NOCASE NULLS FIRST, [SortUnitNumber] COLLATE NOCASE NULLS FIRST, [ChargeDate] NULLS FIRST, [ChargeNum], [ID])
WHERE [Amount] > [Allocated];
