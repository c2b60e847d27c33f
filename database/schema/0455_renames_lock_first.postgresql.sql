-- A rename takes the lock the kept copies are rewritten under before the rows it changes, as
-- the writers that copy names take it before theirs. A rename that held its row and then
-- waited for the lock could meet a writer that held the lock and waited for that row. Each
-- statement that can change what the copies name takes it as it starts, before any row.
CREATE FUNCTION [Copies_LockFirst]() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_advisory_xact_lock(7340340);
    RETURN NULL;
END
$$;
CREATE TRIGGER [Tenant_CopiesLockFirst] BEFORE UPDATE OF [TenantNumber] ON [Tenant]
FOR EACH STATEMENT EXECUTE FUNCTION [Copies_LockFirst]();
CREATE TRIGGER [Applicant_CopiesLockFirst] BEFORE UPDATE OF [Contact_ID] ON [Applicant]
FOR EACH STATEMENT EXECUTE FUNCTION [Copies_LockFirst]();
CREATE TRIGGER [Contact_CopiesLockFirst] BEFORE UPDATE OF [LastName], [FirstName] ON [Contact]
FOR EACH STATEMENT EXECUTE FUNCTION [Copies_LockFirst]();
CREATE TRIGGER [Unit_CopiesLockFirst] BEFORE UPDATE OF [UnitNumber], [Property_ID] ON [Unit]
FOR EACH STATEMENT EXECUTE FUNCTION [Copies_LockFirst]();
CREATE TRIGGER [Property_CopiesLockFirst] BEFORE UPDATE OF [Name] ON [Property]
FOR EACH STATEMENT EXECUTE FUNCTION [Copies_LockFirst]();
CREATE TRIGGER [TenantUnit_CopiesLockFirst] BEFORE INSERT OR DELETE OR UPDATE OF [Tenant_ID], [Unit_ID], [Applicant_ID]
ON [TenantUnit] FOR EACH STATEMENT EXECUTE FUNCTION [Copies_LockFirst]();
