CREATE TABLE [TstUpgradeC] ([ID] {IDENTITY});
INSERT INTO [TstUpgradeC] ([NoSuchColumn]) VALUES (1);
