-- A rent or charge takes its tenancy's names when it is written, moved to another tenancy, or
-- given names of its own; without a tenancy row it has none.
CREATE FUNCTION [Documents_SortKeys]() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber]
    INTO NEW.[SortTenantNumber], NEW.[SortLastName], NEW.[SortFirstName], NEW.[SortPropName], NEW.[SortUnitNumber]
    FROM [TenancyPeople] WHERE [Tenant_ID] = NEW.[Tenant_ID] AND [Unit_ID] = NEW.[Unit_ID];
    RETURN NEW;
END
$$;

CREATE TRIGGER [Rents_SortKeys]
BEFORE INSERT OR UPDATE OF [Tenant_ID], [Unit_ID], [SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]
ON [Rents] FOR EACH ROW EXECUTE FUNCTION [Documents_SortKeys]();
CREATE TRIGGER [Charges_SortKeys]
BEFORE INSERT OR UPDATE OF [Tenant_ID], [Unit_ID], [SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]
ON [Charges] FOR EACH ROW EXECUTE FUNCTION [Documents_SortKeys]();

-- A change to a tenancy or to what it names rewrites the tenant of its documents, which sets
-- their names again. Only a real change does: saving a screen writes the names it shows
-- whether or not they changed.
CREATE FUNCTION [Tenancy_SortKeys](tenant INTEGER, unit INTEGER) RETURNS void LANGUAGE sql AS $$
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = tenant AND [Unit_ID] = unit;
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = tenant AND [Unit_ID] = unit;
$$;

CREATE FUNCTION [TenantUnit_SortKeys]() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        PERFORM [Tenancy_SortKeys](OLD.[Tenant_ID], OLD.[Unit_ID]);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        PERFORM [Tenancy_SortKeys](NEW.[Tenant_ID], NEW.[Unit_ID]);
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER [TenantUnit_SortKeys_Write] AFTER INSERT OR DELETE ON [TenantUnit]
FOR EACH ROW EXECUTE FUNCTION [TenantUnit_SortKeys]();
CREATE TRIGGER [TenantUnit_SortKeys_Update] AFTER UPDATE OF [Tenant_ID], [Unit_ID], [Applicant_ID] ON [TenantUnit]
FOR EACH ROW WHEN (OLD.[Tenant_ID] IS DISTINCT FROM NEW.[Tenant_ID] OR OLD.[Unit_ID] IS DISTINCT FROM NEW.[Unit_ID]
                   OR OLD.[Applicant_ID] IS DISTINCT FROM NEW.[Applicant_ID])
EXECUTE FUNCTION [TenantUnit_SortKeys]();

-- The tenancies whose names come from the row changed.
CREATE FUNCTION [People_SortKeys]() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_TABLE_NAME = 'Tenant' THEN
        PERFORM [Tenancy_SortKeys]([Tenant_ID], [Unit_ID]) FROM [TenantUnit] WHERE [Tenant_ID] = NEW.[ID];
    ELSIF TG_TABLE_NAME = 'Applicant' THEN
        PERFORM [Tenancy_SortKeys]([Tenant_ID], [Unit_ID]) FROM [TenantUnit] WHERE [Applicant_ID] = NEW.[ID];
    ELSIF TG_TABLE_NAME = 'Contact' THEN
        PERFORM [Tenancy_SortKeys]([TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID]) FROM [TenantUnit]
        INNER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID] WHERE [Applicant].[Contact_ID] = NEW.[ID];
    ELSIF TG_TABLE_NAME = 'Unit' THEN
        PERFORM [Tenancy_SortKeys]([Tenant_ID], [Unit_ID]) FROM [TenantUnit] WHERE [Unit_ID] = NEW.[ID];
    ELSIF TG_TABLE_NAME = 'Property' THEN
        PERFORM [Tenancy_SortKeys]([TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID]) FROM [TenantUnit]
        INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID] WHERE [Unit].[Property_ID] = NEW.[ID];
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER [Tenant_SortKeys] AFTER UPDATE OF [TenantNumber] ON [Tenant]
FOR EACH ROW WHEN (OLD.[TenantNumber] IS DISTINCT FROM NEW.[TenantNumber]) EXECUTE FUNCTION [People_SortKeys]();
CREATE TRIGGER [Applicant_SortKeys] AFTER UPDATE OF [Contact_ID] ON [Applicant]
FOR EACH ROW WHEN (OLD.[Contact_ID] IS DISTINCT FROM NEW.[Contact_ID]) EXECUTE FUNCTION [People_SortKeys]();
CREATE TRIGGER [Contact_SortKeys] AFTER UPDATE OF [LastName], [FirstName] ON [Contact]
FOR EACH ROW WHEN (OLD.[LastName] IS DISTINCT FROM NEW.[LastName] OR OLD.[FirstName] IS DISTINCT FROM NEW.[FirstName])
EXECUTE FUNCTION [People_SortKeys]();
CREATE TRIGGER [Unit_SortKeys] AFTER UPDATE OF [UnitNumber], [Property_ID] ON [Unit]
FOR EACH ROW WHEN (OLD.[UnitNumber] IS DISTINCT FROM NEW.[UnitNumber] OR OLD.[Property_ID] IS DISTINCT FROM NEW.[Property_ID])
EXECUTE FUNCTION [People_SortKeys]();
CREATE TRIGGER [Property_SortKeys] AFTER UPDATE OF [Name] ON [Property]
FOR EACH ROW WHEN (OLD.[Name] IS DISTINCT FROM NEW.[Name]) EXECUTE FUNCTION [People_SortKeys]();

-- The documents stored before this step.
UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID];
UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID];

-- Each order of the arrears list, ending on the document itself so that every row has one
-- place; empty names and dates first in an ascending order and last in a descending one.
DROP INDEX [IX_Rents_Owed];
DROP INDEX [IX_Charges_Owed];
CREATE INDEX [IX_Rents_Owed] ON [Rents] ([RentDate] NULLS FIRST, [RentNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_Owed] ON [Charges] ([ChargeDate] NULLS FIRST, [ChargeNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedAmount] ON [Rents] (([Amount] - [Allocated]) DESC NULLS LAST, [RentDate] NULLS FIRST, [RentNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedAmount] ON [Charges]
(([Amount] - [Allocated]) DESC NULLS LAST, [ChargeDate] NULLS FIRST, [ChargeNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedNumber] ON [Rents] ([SortTenantNumber] NULLS FIRST, [RentDate] NULLS FIRST, [RentNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedNumber] ON [Charges] ([SortTenantNumber] NULLS FIRST, [ChargeDate] NULLS FIRST, [ChargeNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedName] ON [Rents]
([SortLastName] NULLS FIRST, [SortFirstName] NULLS FIRST, [SortTenantNumber] NULLS FIRST, [RentDate] NULLS FIRST, [RentNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedName] ON [Charges]
([SortLastName] NULLS FIRST, [SortFirstName] NULLS FIRST, [SortTenantNumber] NULLS FIRST, [ChargeDate] NULLS FIRST, [ChargeNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedProperty] ON [Rents]
([SortPropName] NULLS FIRST, [SortUnitNumber] NULLS FIRST, [RentDate] NULLS FIRST, [RentNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedProperty] ON [Charges]
([SortPropName] NULLS FIRST, [SortUnitNumber] NULLS FIRST, [ChargeDate] NULLS FIRST, [ChargeNum], [ID]) WHERE [Amount] > [Allocated];
