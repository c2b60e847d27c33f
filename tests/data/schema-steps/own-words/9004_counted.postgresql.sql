CREATE FUNCTION [TstCounted_Insert]() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.[N] > 0 THEN
        UPDATE [TstCount] SET [Total] = [Total] + NEW.[N];
    END IF;
    IF NEW.[N] = 0 THEN
        UPDATE [TstCount] SET [Total] = [Total] + 100;
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER [TstCounted_Insert] AFTER INSERT ON [TstCounted] FOR EACH ROW EXECUTE FUNCTION [TstCounted_Insert]();
