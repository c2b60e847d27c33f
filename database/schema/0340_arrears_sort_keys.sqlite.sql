-- A rent or charge takes its tenancy's names when it is moved to another tenancy or given
-- names of its own; without a tenancy row it has none. The WHEN leaves a document whose names
-- are already right untouched, so the update that sets them stops there.
CREATE TRIGGER [Rents_SortKeys_Update]
AFTER UPDATE OF [Tenant_ID], [Unit_ID], [SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber] ON [Rents]
WHEN (NEW.[SortTenantNumber], NEW.[SortLastName], NEW.[SortFirstName], NEW.[SortPropName], NEW.[SortUnitNumber])
     IS NOT (SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber] FROM [TenancyPeople]
             WHERE [TenancyPeople].[Tenant_ID] = NEW.[Tenant_ID] AND [TenancyPeople].[Unit_ID] = NEW.[Unit_ID])
BEGIN
    UPDATE [Rents] SET ([SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]) =
        (SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber] FROM [TenancyPeople]
         WHERE [TenancyPeople].[Tenant_ID] = NEW.[Tenant_ID] AND [TenancyPeople].[Unit_ID] = NEW.[Unit_ID])
    WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Charges_SortKeys_Update]
AFTER UPDATE OF [Tenant_ID], [Unit_ID], [SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber] ON [Charges]
WHEN (NEW.[SortTenantNumber], NEW.[SortLastName], NEW.[SortFirstName], NEW.[SortPropName], NEW.[SortUnitNumber])
     IS NOT (SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber] FROM [TenancyPeople]
             WHERE [TenancyPeople].[Tenant_ID] = NEW.[Tenant_ID] AND [TenancyPeople].[Unit_ID] = NEW.[Unit_ID])
BEGIN
    UPDATE [Charges] SET ([SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]) =
        (SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber] FROM [TenancyPeople]
         WHERE [TenancyPeople].[Tenant_ID] = NEW.[Tenant_ID] AND [TenancyPeople].[Unit_ID] = NEW.[Unit_ID])
    WHERE [ID] = NEW.[ID];
END;

-- A document written takes them the same way.
CREATE TRIGGER [Rents_SortKeys_Insert] AFTER INSERT ON [Rents]
BEGIN
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID] WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Charges_SortKeys_Insert] AFTER INSERT ON [Charges]
BEGIN
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID] WHERE [ID] = NEW.[ID];
END;

-- A change to a tenancy or to what it names rewrites the tenant of its documents, which sets
-- their names again (the triggers above). Only a real change does: saving a screen writes the
-- names it shows whether or not they changed.
CREATE TRIGGER [TenantUnit_SortKeys_Insert] AFTER INSERT ON [TenantUnit]
BEGIN
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = NEW.[Tenant_ID] AND [Unit_ID] = NEW.[Unit_ID];
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = NEW.[Tenant_ID] AND [Unit_ID] = NEW.[Unit_ID];
END;

CREATE TRIGGER [TenantUnit_SortKeys_Delete] AFTER DELETE ON [TenantUnit]
BEGIN
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = OLD.[Tenant_ID] AND [Unit_ID] = OLD.[Unit_ID];
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = OLD.[Tenant_ID] AND [Unit_ID] = OLD.[Unit_ID];
END;

CREATE TRIGGER [TenantUnit_SortKeys_Update] AFTER UPDATE OF [Tenant_ID], [Unit_ID], [Applicant_ID] ON [TenantUnit]
WHEN NEW.[Tenant_ID] IS NOT OLD.[Tenant_ID] OR NEW.[Unit_ID] IS NOT OLD.[Unit_ID] OR NEW.[Applicant_ID] IS NOT OLD.[Applicant_ID]
BEGIN
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID] = OLD.[Tenant_ID] AND [Unit_ID] = OLD.[Unit_ID]) OR ([Tenant_ID] = NEW.[Tenant_ID] AND [Unit_ID] = NEW.[Unit_ID]);
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID] = OLD.[Tenant_ID] AND [Unit_ID] = OLD.[Unit_ID]) OR ([Tenant_ID] = NEW.[Tenant_ID] AND [Unit_ID] = NEW.[Unit_ID]);
END;

CREATE TRIGGER [Tenant_SortKeys] AFTER UPDATE OF [TenantNumber] ON [Tenant]
WHEN NEW.[TenantNumber] IS NOT OLD.[TenantNumber]
BEGIN
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = NEW.[ID];
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID] WHERE [Tenant_ID] = NEW.[ID];
END;

CREATE TRIGGER [Applicant_SortKeys] AFTER UPDATE OF [Contact_ID] ON [Applicant]
WHEN NEW.[Contact_ID] IS NOT OLD.[Contact_ID]
BEGIN
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID], [Unit_ID]) IN (SELECT [Tenant_ID], [Unit_ID] FROM [TenantUnit] WHERE [Applicant_ID] = NEW.[ID]);
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID], [Unit_ID]) IN (SELECT [Tenant_ID], [Unit_ID] FROM [TenantUnit] WHERE [Applicant_ID] = NEW.[ID]);
END;

CREATE TRIGGER [Contact_SortKeys] AFTER UPDATE OF [LastName], [FirstName] ON [Contact]
WHEN NEW.[LastName] IS NOT OLD.[LastName] OR NEW.[FirstName] IS NOT OLD.[FirstName]
BEGIN
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID], [Unit_ID]) IN (SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID] FROM [TenantUnit]
                                       INNER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
                                       WHERE [Applicant].[Contact_ID] = NEW.[ID]);
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID], [Unit_ID]) IN (SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID] FROM [TenantUnit]
                                       INNER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
                                       WHERE [Applicant].[Contact_ID] = NEW.[ID]);
END;

CREATE TRIGGER [Unit_SortKeys] AFTER UPDATE OF [UnitNumber], [Property_ID] ON [Unit]
WHEN NEW.[UnitNumber] IS NOT OLD.[UnitNumber] OR NEW.[Property_ID] IS NOT OLD.[Property_ID]
BEGIN
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID], [Unit_ID]) IN (SELECT [Tenant_ID], [Unit_ID] FROM [TenantUnit] WHERE [Unit_ID] = NEW.[ID]);
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID], [Unit_ID]) IN (SELECT [Tenant_ID], [Unit_ID] FROM [TenantUnit] WHERE [Unit_ID] = NEW.[ID]);
END;

CREATE TRIGGER [Property_SortKeys] AFTER UPDATE OF [Name] ON [Property]
WHEN NEW.[Name] IS NOT OLD.[Name]
BEGIN
    UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID], [Unit_ID]) IN (SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID] FROM [TenantUnit]
                                       INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
                                       WHERE [Unit].[Property_ID] = NEW.[ID]);
    UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID]
    WHERE ([Tenant_ID], [Unit_ID]) IN (SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID] FROM [TenantUnit]
                                       INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
                                       WHERE [Unit].[Property_ID] = NEW.[ID]);
END;

-- The documents stored before this step.
UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID];
UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID];

-- Each order of the arrears list, ending on the document itself so that every row has one
-- place; empty names and dates first (SQLite's own order).
DROP INDEX [IX_Rents_Owed];
DROP INDEX [IX_Charges_Owed];
CREATE INDEX [IX_Rents_Owed] ON [Rents] ([RentDate], [RentNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_Owed] ON [Charges] ([ChargeDate], [ChargeNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedAmount] ON [Rents] (([Amount] - [Allocated]) DESC, [RentDate], [RentNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedAmount] ON [Charges] (([Amount] - [Allocated]) DESC, [ChargeDate], [ChargeNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedNumber] ON [Rents] ([SortTenantNumber], [RentDate], [RentNum], [ID]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedNumber] ON [Charges] ([SortTenantNumber], [ChargeDate], [ChargeNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedName] ON [Rents] ([SortLastName], [SortFirstName], [SortTenantNumber], [RentDate], [RentNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedName] ON [Charges] ([SortLastName], [SortFirstName], [SortTenantNumber], [ChargeDate], [ChargeNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Rents_OwedProperty] ON [Rents] ([SortPropName], [SortUnitNumber], [RentDate], [RentNum], [ID])
WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_OwedProperty] ON [Charges] ([SortPropName], [SortUnitNumber], [ChargeDate], [ChargeNum], [ID])
WHERE [Amount] > [Allocated];
