-- Each save of a definition raises its row version; a save carrying an older version
-- changes nothing, so one workstation never overwrites another's change unseen.
ALTER TABLE [OptionalFields] ADD COLUMN [RowVersion] INTEGER NOT NULL DEFAULT 0;
ALTER TABLE [IncomeField] ADD COLUMN [RowVersion] INTEGER NOT NULL DEFAULT 0;
