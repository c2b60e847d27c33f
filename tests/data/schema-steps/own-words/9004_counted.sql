-- A table for every backend; the trigger that keeps its total comes in each backend's words.
CREATE TABLE [TstCounted] ([ID] {IDENTITY}, [N] INTEGER NOT NULL DEFAULT 0);
CREATE TABLE [TstCount] ([Total] INTEGER NOT NULL DEFAULT 0);
INSERT INTO [TstCount] ([Total]) VALUES (0);
