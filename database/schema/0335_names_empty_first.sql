-- The contact finder lists people by name a page at a time, empty names first: the name index
-- is kept in that order, so that the first page still starts at one end of it on every backend.
DROP INDEX [IX_Contact_Name];
CREATE INDEX [IX_Contact_Name] ON [Contact] ([LastName] NULLS FIRST, [FirstName] NULLS FIRST);
