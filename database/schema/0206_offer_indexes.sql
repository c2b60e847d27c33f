-- The wait list and the units matched to an applicant: the applicant's offer on each unit,
-- the applicants still waiting, and the units by status.
CREATE INDEX [IX_Offer_ApplicantUnit] ON [Offer] ([Applicant_ID], [Unit_ID], [Status]);
CREATE INDEX [IX_Offer_UnitStatus] ON [Offer] ([Unit_ID], [Status]);
CREATE INDEX [IX_Applicant_Status] ON [Applicant] ([Status]);
CREATE INDEX [IX_Unit_Status] ON [Unit] ([Status]);
CREATE INDEX [IX_Property_Municipality] ON [Property] ([Municipality_ID]);
