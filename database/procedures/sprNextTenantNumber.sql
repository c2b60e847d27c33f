-- procedure: sprNextTenantNumber
-- param: Prefix varchar(4) out
-- param: Number int out
-- Advancing first locks the row, so two callers never get the same number.
UPDATE [AutoNumber] SET [TentNumber] = [TentNumber] + 1 WHERE [ID] = 1;
SET :Prefix = (SELECT [TentPrefix] FROM [AutoNumber] WHERE [ID] = 1);
SET :Number = (SELECT [TentNumber] - 1 FROM [AutoNumber] WHERE [ID] = 1);
