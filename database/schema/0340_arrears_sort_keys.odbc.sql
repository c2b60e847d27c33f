-- A rent or charge takes its tenancy's names when it is written, moved to another tenancy, or
-- given names of its own; without a tenancy row it has none. The update here does not call
-- the trigger again (a trigger does not fire itself).
CREATE TRIGGER [Rents_SortKeys] ON [Rents] AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT (UPDATE([Tenant_ID]) OR UPDATE([Unit_ID]) OR UPDATE([SortTenantNumber]) OR UPDATE([SortLastName])
            OR UPDATE([SortFirstName]) OR UPDATE([SortPropName]) OR UPDATE([SortUnitNumber]))
        RETURN;
    UPDATE [Rents] SET [SortTenantNumber] = [People].[TenantNumber], [SortLastName] = [People].[LastName],
           [SortFirstName] = [People].[FirstName], [SortPropName] = [People].[PropName], [SortUnitNumber] = [People].[UnitNumber]
    FROM [Rents]
    INNER JOIN inserted ON inserted.[ID] = [Rents].[ID]
    LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Rents].[Tenant_ID] AND [People].[Unit_ID] = [Rents].[Unit_ID];
END;

CREATE TRIGGER [Charges_SortKeys] ON [Charges] AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT (UPDATE([Tenant_ID]) OR UPDATE([Unit_ID]) OR UPDATE([SortTenantNumber]) OR UPDATE([SortLastName])
            OR UPDATE([SortFirstName]) OR UPDATE([SortPropName]) OR UPDATE([SortUnitNumber]))
        RETURN;
    UPDATE [Charges] SET [SortTenantNumber] = [People].[TenantNumber], [SortLastName] = [People].[LastName],
           [SortFirstName] = [People].[FirstName], [SortPropName] = [People].[PropName], [SortUnitNumber] = [People].[UnitNumber]
    FROM [Charges]
    INNER JOIN inserted ON inserted.[ID] = [Charges].[ID]
    LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Tenant_ID] = [Charges].[Tenant_ID] AND [People].[Unit_ID] = [Charges].[Unit_ID];
END;

-- A change to a tenancy or to what it names rewrites the tenant of its documents, which sets
-- their names again. The tenancies touched are gathered first, then their documents.
CREATE TRIGGER [TenantUnit_SortKeys] ON [TenantUnit] AFTER INSERT, UPDATE, DELETE AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1 FROM inserted) AND EXISTS (SELECT 1 FROM deleted)
       AND NOT (UPDATE([Tenant_ID]) OR UPDATE([Unit_ID]) OR UPDATE([Applicant_ID]))
        RETURN;
    UPDATE [Rents] SET [Tenant_ID] = [Rents].[Tenant_ID] FROM [Rents]
    WHERE EXISTS (SELECT 1 FROM inserted WHERE inserted.[Tenant_ID] = [Rents].[Tenant_ID] AND inserted.[Unit_ID] = [Rents].[Unit_ID])
       OR EXISTS (SELECT 1 FROM deleted WHERE deleted.[Tenant_ID] = [Rents].[Tenant_ID] AND deleted.[Unit_ID] = [Rents].[Unit_ID]);
    UPDATE [Charges] SET [Tenant_ID] = [Charges].[Tenant_ID] FROM [Charges]
    WHERE EXISTS (SELECT 1 FROM inserted WHERE inserted.[Tenant_ID] = [Charges].[Tenant_ID] AND inserted.[Unit_ID] = [Charges].[Unit_ID])
       OR EXISTS (SELECT 1 FROM deleted WHERE deleted.[Tenant_ID] = [Charges].[Tenant_ID] AND deleted.[Unit_ID] = [Charges].[Unit_ID]);
END;

-- What a tenancy names: a change rewrites the tenancy's keys to the same values, which sets
-- the names of its documents again (the trigger above).
CREATE TRIGGER [Tenant_SortKeys] ON [Tenant] AFTER UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE([TenantNumber]) RETURN;
    UPDATE [TenantUnit] SET [Tenant_ID] = [TenantUnit].[Tenant_ID] FROM [TenantUnit]
    INNER JOIN inserted ON inserted.[ID] = [TenantUnit].[Tenant_ID]
    INNER JOIN deleted ON deleted.[ID] = inserted.[ID]
    WHERE inserted.[TenantNumber] <> deleted.[TenantNumber];
END;

CREATE TRIGGER [Applicant_SortKeys] ON [Applicant] AFTER UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE([Contact_ID]) RETURN;
    UPDATE [TenantUnit] SET [Applicant_ID] = [TenantUnit].[Applicant_ID] FROM [TenantUnit]
    INNER JOIN inserted ON inserted.[ID] = [TenantUnit].[Applicant_ID]
    INNER JOIN deleted ON deleted.[ID] = inserted.[ID]
    WHERE inserted.[Contact_ID] <> deleted.[Contact_ID];
END;

CREATE TRIGGER [Contact_SortKeys] ON [Contact] AFTER UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT (UPDATE([LastName]) OR UPDATE([FirstName])) RETURN;
    UPDATE [TenantUnit] SET [Applicant_ID] = [TenantUnit].[Applicant_ID] FROM [TenantUnit]
    INNER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
    INNER JOIN inserted ON inserted.[ID] = [Applicant].[Contact_ID]
    INNER JOIN deleted ON deleted.[ID] = inserted.[ID]
    WHERE EXISTS (SELECT inserted.[LastName], inserted.[FirstName] EXCEPT SELECT deleted.[LastName], deleted.[FirstName]);
END;

CREATE TRIGGER [Unit_SortKeys] ON [Unit] AFTER UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT (UPDATE([UnitNumber]) OR UPDATE([Property_ID])) RETURN;
    UPDATE [TenantUnit] SET [Unit_ID] = [TenantUnit].[Unit_ID] FROM [TenantUnit]
    INNER JOIN inserted ON inserted.[ID] = [TenantUnit].[Unit_ID]
    INNER JOIN deleted ON deleted.[ID] = inserted.[ID]
    WHERE inserted.[UnitNumber] <> deleted.[UnitNumber] OR inserted.[Property_ID] <> deleted.[Property_ID];
END;

CREATE TRIGGER [Property_SortKeys] ON [Property] AFTER UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE([Name]) RETURN;
    UPDATE [TenantUnit] SET [Unit_ID] = [TenantUnit].[Unit_ID] FROM [TenantUnit]
    INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
    INNER JOIN inserted ON inserted.[ID] = [Unit].[Property_ID]
    INNER JOIN deleted ON deleted.[ID] = inserted.[ID]
    WHERE EXISTS (SELECT inserted.[Name] EXCEPT SELECT deleted.[Name]);
END;

-- The documents stored before this step.
UPDATE [Rents] SET [Tenant_ID] = [Tenant_ID];
UPDATE [Charges] SET [Tenant_ID] = [Tenant_ID];

-- No index is kept for the orders here: the list is read from this server whole, with no
-- limit to its first rows.
