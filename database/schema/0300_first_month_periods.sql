-- A rent period that holds a prorated first month keeps the monthly rent it was prorated from,
-- so that the rent a tenancy owes never takes a period for a first month by its dates alone.
-- Acceptance and the start of a schedule write it; every other period is a monthly rent.
ALTER TABLE [UnitRent] ADD [ProratedFrom] BIGINT;
