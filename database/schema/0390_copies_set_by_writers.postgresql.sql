-- The document writers set a new rent's or charge's names in the statement that writes it,
-- under the lock a rename holds (they take it before that statement). A row written without
-- them (every name empty) still takes them here, under the same lock; the writers' rows pass
-- without a call. A change of a document's tenancy or names sets them as before.
DROP TRIGGER [Rents_SortKeys] ON [Rents];
DROP TRIGGER [Charges_SortKeys] ON [Charges];

CREATE TRIGGER [Rents_SortKeys]
BEFORE UPDATE OF [Tenant_ID], [Unit_ID], [SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]
ON [Rents] FOR EACH ROW EXECUTE FUNCTION [Documents_SortKeys]();
CREATE TRIGGER [Charges_SortKeys]
BEFORE UPDATE OF [Tenant_ID], [Unit_ID], [SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]
ON [Charges] FOR EACH ROW EXECUTE FUNCTION [Documents_SortKeys]();

CREATE TRIGGER [Rents_SortKeys_Insert] BEFORE INSERT ON [Rents] FOR EACH ROW
WHEN (NEW.[SortTenantNumber] IS NULL AND NEW.[SortLastName] IS NULL AND NEW.[SortFirstName] IS NULL
      AND NEW.[SortPropName] IS NULL AND NEW.[SortUnitNumber] IS NULL)
EXECUTE FUNCTION [Documents_SortKeys]();
CREATE TRIGGER [Charges_SortKeys_Insert] BEFORE INSERT ON [Charges] FOR EACH ROW
WHEN (NEW.[SortTenantNumber] IS NULL AND NEW.[SortLastName] IS NULL AND NEW.[SortFirstName] IS NULL
      AND NEW.[SortPropName] IS NULL AND NEW.[SortUnitNumber] IS NULL)
EXECUTE FUNCTION [Documents_SortKeys]();
