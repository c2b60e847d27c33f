-- A document written takes its tenancy's names at once, in the statement that writes it (the
-- update trigger then finds them right and stops), rather than by a rewrite of its tenant
-- that sets them in a second update.
DROP TRIGGER [Rents_SortKeys_Insert];
DROP TRIGGER [Charges_SortKeys_Insert];

CREATE TRIGGER [Rents_SortKeys_Insert] AFTER INSERT ON [Rents]
BEGIN
    UPDATE [Rents] SET ([SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]) =
        (SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber] FROM [TenancyPeople]
         WHERE [TenancyPeople].[Tenant_ID] = NEW.[Tenant_ID] AND [TenancyPeople].[Unit_ID] = NEW.[Unit_ID])
    WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Charges_SortKeys_Insert] AFTER INSERT ON [Charges]
BEGIN
    UPDATE [Charges] SET ([SortTenantNumber], [SortLastName], [SortFirstName], [SortPropName], [SortUnitNumber]) =
        (SELECT [TenantNumber], [LastName], [FirstName], [PropName], [UnitNumber] FROM [TenancyPeople]
         WHERE [TenancyPeople].[Tenant_ID] = NEW.[Tenant_ID] AND [TenancyPeople].[Unit_ID] = NEW.[Unit_ID])
    WHERE [ID] = NEW.[ID];
END;
