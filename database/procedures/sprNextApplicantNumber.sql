-- procedure: sprNextApplicantNumber
-- param: Prefix varchar(4) out
-- param: Number int out
-- Advancing first locks the row, so two callers never get the same number.
UPDATE [AutoNumber] SET [ApplNumber] = [ApplNumber] + 1 WHERE [ID] = 1;
SET :Prefix = (SELECT [ApplPrefix] FROM [AutoNumber] WHERE [ID] = 1);
SET :Number = (SELECT [ApplNumber] - 1 FROM [AutoNumber] WHERE [ID] = 1);
