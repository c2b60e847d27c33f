CREATE TABLE [TstElsewhere] ([ID] INT);
