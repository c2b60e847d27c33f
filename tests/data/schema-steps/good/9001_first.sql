-- A step with a table and a seeded row.
CREATE TABLE [TstUpgradeA] ([ID] {IDENTITY}, [Name] VARCHAR(40));
INSERT INTO [TstUpgradeA] ([Name]) VALUES ('seeded; with a semicolon');
