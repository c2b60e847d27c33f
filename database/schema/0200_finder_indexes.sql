-- Orders and counts the own-data finder reads a page at a time.
-- Tenancy lists leave out past tenancies; counting them reads this index only.
CREATE INDEX [IX_TenantUnit_Status] ON [TenantUnit] ([Status]);
-- The contact list is sorted by name.
CREATE INDEX [IX_Contact_Name] ON [Contact] ([LastName], [FirstName]);
-- Document lists of one tenant.
CREATE INDEX [IX_Payments_Tenant] ON [Payments] ([Tenant_ID], [PaymentNum]);
CREATE INDEX [IX_Prepayments_Tenant] ON [Prepayments] ([Tenant_ID], [PrePayNumber]);
CREATE INDEX [IX_Rents_Tenant] ON [Rents] ([Tenant_ID], [RentNum]);
CREATE INDEX [IX_Charges_Tenant] ON [Charges] ([Tenant_ID], [ChargeDate]);
CREATE INDEX [IX_CreditNotes_Tenant] ON [CreditNotes] ([Tenant_ID], [CreditDate]);
-- Searches by name start from the matching contacts and reach their applications and tenancies.
CREATE INDEX [IX_Applicant_Contact] ON [Applicant] ([Contact_ID]);
CREATE INDEX [IX_TenantUnit_Applicant] ON [TenantUnit] ([Applicant_ID]);
