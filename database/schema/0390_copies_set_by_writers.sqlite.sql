-- The document writers set a new rent's or charge's names in the statement that writes it.
-- A row written without them (every name empty) still takes them here, so no road leaves a
-- copy wrong; the writers' rows are not rewritten.
DROP TRIGGER [Rents_SortKeys_Insert];
DROP TRIGGER [Charges_SortKeys_Insert];

CREATE TRIGGER [Rents_SortKeys_Insert] AFTER INSERT ON [Rents]
WHEN NEW.[SortTenantNumber] IS NULL AND NEW.[SortLastName] IS NULL AND NEW.[SortFirstName] IS NULL
     AND NEW.[SortPropName] IS NULL AND NEW.[SortUnitNumber] IS NULL
BEGIN
    UPDATE [Rents] SET ([SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]) =
        (SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber] FROM [TenancyPeople]
         WHERE [TenancyPeople].[Tenant_ID] = NEW.[Tenant_ID] AND [TenancyPeople].[Unit_ID] = NEW.[Unit_ID])
    WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Charges_SortKeys_Insert] AFTER INSERT ON [Charges]
WHEN NEW.[SortTenantNumber] IS NULL AND NEW.[SortLastName] IS NULL AND NEW.[SortFirstName] IS NULL
     AND NEW.[SortPropName] IS NULL AND NEW.[SortUnitNumber] IS NULL
BEGIN
    UPDATE [Charges] SET ([SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]) =
        (SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber] FROM [TenancyPeople]
         WHERE [TenancyPeople].[Tenant_ID] = NEW.[Tenant_ID] AND [TenancyPeople].[Unit_ID] = NEW.[Unit_ID])
    WHERE [ID] = NEW.[ID];
END;
