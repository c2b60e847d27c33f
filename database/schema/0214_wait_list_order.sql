-- The Offers screen reads the wait list a page at a time in its own order: an index in that
-- order lets each page start where the last ended instead of sorting every waiting applicant.
CREATE INDEX [IX_Applicant_WaitList] ON [Applicant] ([Status], (COALESCE([WL_Priority], 2)),
    (COALESCE([AppDate], '1899-12-30 00:00:00')), (COALESCE([AppTime], '1899-12-30 00:00:00')), [ID]);
