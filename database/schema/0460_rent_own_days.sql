-- A rent stored for one tenancy of a month a move already divides stands for that tenancy's
-- days only; any other stands for its tenant's whole month, as every rent stored before did.
ALTER TABLE [Rents] ADD [OwnDays] SMALLINT NOT NULL DEFAULT 0;
