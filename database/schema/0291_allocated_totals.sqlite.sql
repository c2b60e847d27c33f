-- An allocation adds what it takes to its rent's or charge's total, and gives it back when it
-- is removed or changed (a payment's removal removes its allocations with it).
CREATE TRIGGER [PaymentDetails_Allocated_Insert] AFTER INSERT ON [PaymentDetails]
BEGIN
    UPDATE [Rents] SET [Allocated] = [Allocated] + NEW.[AMOUNT] WHERE [ID] = NEW.[Rents_ID] AND NEW.[Rents_ID] <> 0;
    UPDATE [Charges] SET [Allocated] = [Allocated] + NEW.[AMOUNT] WHERE [ID] = NEW.[Charges_ID] AND NEW.[Charges_ID] <> 0;
END;

CREATE TRIGGER [PaymentDetails_Allocated_Delete] AFTER DELETE ON [PaymentDetails]
BEGIN
    UPDATE [Rents] SET [Allocated] = [Allocated] - OLD.[AMOUNT] WHERE [ID] = OLD.[Rents_ID] AND OLD.[Rents_ID] <> 0;
    UPDATE [Charges] SET [Allocated] = [Allocated] - OLD.[AMOUNT] WHERE [ID] = OLD.[Charges_ID] AND OLD.[Charges_ID] <> 0;
END;

CREATE TRIGGER [PaymentDetails_Allocated_Update] AFTER UPDATE OF [Rents_ID], [Charges_ID], [AMOUNT] ON [PaymentDetails]
BEGIN
    UPDATE [Rents] SET [Allocated] = [Allocated] - OLD.[AMOUNT] WHERE [ID] = OLD.[Rents_ID] AND OLD.[Rents_ID] <> 0;
    UPDATE [Charges] SET [Allocated] = [Allocated] - OLD.[AMOUNT] WHERE [ID] = OLD.[Charges_ID] AND OLD.[Charges_ID] <> 0;
    UPDATE [Rents] SET [Allocated] = [Allocated] + NEW.[AMOUNT] WHERE [ID] = NEW.[Rents_ID] AND NEW.[Rents_ID] <> 0;
    UPDATE [Charges] SET [Allocated] = [Allocated] + NEW.[AMOUNT] WHERE [ID] = NEW.[Charges_ID] AND NEW.[Charges_ID] <> 0;
END;

-- A rent or charge starts with what allocations already name it (rows copied in from
-- elsewhere may come before their documents), whatever total it was given.
CREATE TRIGGER [Rents_Allocated_Insert] AFTER INSERT ON [Rents]
WHEN NEW.[Allocated] <> COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails] WHERE [Rents_ID] = NEW.[ID]), 0)
BEGIN
    UPDATE [Rents] SET [Allocated] = COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails] WHERE [Rents_ID] = NEW.[ID]), 0)
    WHERE [ID] = NEW.[ID];
END;

CREATE TRIGGER [Charges_Allocated_Insert] AFTER INSERT ON [Charges]
WHEN NEW.[Allocated] <> COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails] WHERE [Charges_ID] = NEW.[ID]), 0)
BEGIN
    UPDATE [Charges] SET [Allocated] = COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails] WHERE [Charges_ID] = NEW.[ID]), 0)
    WHERE [ID] = NEW.[ID];
END;

-- The oldest owed rents and charges, in the arrears list's order.
CREATE INDEX [IX_Rents_Owed] ON [Rents] ([RentDate], [RentNum]) WHERE [Amount] > [Allocated];
CREATE INDEX [IX_Charges_Owed] ON [Charges] ([ChargeDate], [ChargeNum]) WHERE [Amount] > [Allocated];
