-- An allocation adds what it takes to its rent's or charge's total, and gives it back when it
-- is removed or changed (a payment's removal removes its allocations with it). The totals
-- are added to, never recounted, so two workstations allocating to one rent at once both
-- count: the second waits for the first's row and adds to what it left.
CREATE FUNCTION [PaymentDetails_Allocated]() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        IF OLD.[Rents_ID] <> 0 THEN
            UPDATE [Rents] SET [Allocated] = [Allocated] - OLD.[AMOUNT] WHERE [ID] = OLD.[Rents_ID];
        END IF;
        IF OLD.[Charges_ID] <> 0 THEN
            UPDATE [Charges] SET [Allocated] = [Allocated] - OLD.[AMOUNT] WHERE [ID] = OLD.[Charges_ID];
        END IF;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        IF NEW.[Rents_ID] <> 0 THEN
            UPDATE [Rents] SET [Allocated] = [Allocated] + NEW.[AMOUNT] WHERE [ID] = NEW.[Rents_ID];
        END IF;
        IF NEW.[Charges_ID] <> 0 THEN
            UPDATE [Charges] SET [Allocated] = [Allocated] + NEW.[AMOUNT] WHERE [ID] = NEW.[Charges_ID];
        END IF;
    END IF;
    RETURN NULL;
END
$$;

CREATE TRIGGER [PaymentDetails_Allocated] AFTER INSERT OR DELETE OR UPDATE OF [Rents_ID], [Charges_ID], [AMOUNT]
ON [PaymentDetails] FOR EACH ROW EXECUTE FUNCTION [PaymentDetails_Allocated]();

-- A rent or charge starts with what allocations already name it (rows copied in from
-- elsewhere may come before their documents), whatever total it was given.
CREATE FUNCTION [Rents_Allocated]() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.[Allocated] = COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails] WHERE [Rents_ID] = NEW.[ID]), 0);
    RETURN NEW;
END
$$;
CREATE TRIGGER [Rents_Allocated] BEFORE INSERT ON [Rents] FOR EACH ROW EXECUTE FUNCTION [Rents_Allocated]();

CREATE FUNCTION [Charges_Allocated]() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.[Allocated] = COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails] WHERE [Charges_ID] = NEW.[ID]), 0);
    RETURN NEW;
END
$$;
CREATE TRIGGER [Charges_Allocated] BEFORE INSERT ON [Charges] FOR EACH ROW EXECUTE FUNCTION [Charges_Allocated]();

-- The oldest owed rents and charges, in the arrears list's order.
CREATE INDEX [IX_Rents_Owed] ON [Rents] ([RentDate], [RentNum]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_Owed] ON [Charges] ([ChargeDate], [ChargeNum]) WHERE [Amount] > [Allocated];
