-- A document written while another workstation renames what its tenancy names must not keep
-- the old name: the rename rewrites the copies of the documents it can see, and cannot see
-- one not yet committed. So every copy is read under a lock the rewriting holds alone until
-- its transaction ends (one advisory key for all tenancies' names): a document written after
-- the rename waits for it and reads the new name; one written before is committed before the
-- rename rewrites the copies, and is rewritten with the rest.
CREATE OR REPLACE FUNCTION [Documents_SortKeys]() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_advisory_xact_lock_shared(7340340);
    SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber]
    INTO NEW.[SortTenantNumber], NEW.[SortLastName], NEW.[SortFirstName], NEW.[SortPropName], NEW.[SortUnitNumber]
    FROM [TenancyPeople] WHERE [Tenant_ID] = NEW.[Tenant_ID] AND [Unit_ID] = NEW.[Unit_ID];
    RETURN NEW;
END
$$;

-- In this language (not plain SQL, whose statements share the first one's view) each
-- statement sees what was committed when it starts, so the rewrite sees every document
-- committed before it held the lock.
DROP FUNCTION [Tenancy_SortKeys](INTEGER, INTEGER);
CREATE FUNCTION [Tenancy_SortKeys](tenant INTEGER, unit INTEGER) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_advisory_xact_lock(7340340);
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = tenant AND [Unit_ID] = unit;
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = tenant AND [Unit_ID] = unit;
END
$$;
