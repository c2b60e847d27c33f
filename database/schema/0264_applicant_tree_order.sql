-- The Applicant screen reads its tree a page at a time in application-number order: an index
-- in that order lets each page start where the last ended instead of sorting every applicant.
CREATE INDEX [IX_Applicant_TreeOrder] ON [Applicant] ((COALESCE([AppNumber], '')), [ID]);
