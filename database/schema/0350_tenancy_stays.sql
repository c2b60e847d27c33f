-- A tenant moving back to a unit it left takes up its tenancy row there again; the earlier
-- stay's days are kept here, as its row held them (a Past tenancy's move-out and the day
-- it was made Past), so that the days it held the unit before are still charged once.
CREATE TABLE [TenancyStay] (
    [ID] {IDENTITY},
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [MoveIn] TIMESTAMP,
    [MoveOut] TIMESTAMP,
    [StatusChange] TIMESTAMP
);
CREATE INDEX [IX_TenancyStay_Tenancy] ON [TenancyStay] ([Tenant_ID], [Unit_ID]);
