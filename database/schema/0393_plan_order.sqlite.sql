-- The plans in force for a month are read tenancy by tenancy, the latest started first: in that
-- order by an index, with no sort of every plan.
CREATE INDEX [IX_UnitPayment_Plan] ON [UnitPayment] ([Tenant_ID], [Unit_ID], [StartDate] DESC, [ID] DESC);
