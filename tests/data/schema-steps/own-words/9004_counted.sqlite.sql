CREATE TRIGGER [TstCounted_Insert] AFTER INSERT ON [TstCounted]
BEGIN
    UPDATE [TstCount] SET [Total] = [Total] + CASE WHEN NEW.[N] > 0 THEN NEW.[N] ELSE 0 END;
    UPDATE [TstCount] SET [Total] = [Total] + 100 WHERE NEW.[N] = 0;
END;
