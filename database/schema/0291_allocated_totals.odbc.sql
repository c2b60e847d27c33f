-- An allocation adds what it takes to its rent's or charge's total, and gives it back when it
-- is removed or changed (a payment's removal removes its allocations with it). One firing
-- may carry many rows: each document gets the sum of what moved.
CREATE TRIGGER [PaymentDetails_Allocated] ON [PaymentDetails] AFTER INSERT, UPDATE, DELETE AS
BEGIN
    SET NOCOUNT ON;
    UPDATE [Rents] SET [Allocated] = [Rents].[Allocated] + [Moved].[Amount]
    FROM [Rents]
    INNER JOIN (SELECT [Rents_ID], SUM([AMOUNT]) AS [Amount]
                FROM (SELECT [Rents_ID], [AMOUNT] FROM inserted
                      UNION ALL SELECT [Rents_ID], -[AMOUNT] FROM deleted) [Rows]
                WHERE [Rents_ID] <> 0 GROUP BY [Rents_ID]) [Moved] ON [Moved].[Rents_ID] = [Rents].[ID];
    UPDATE [Charges] SET [Allocated] = [Charges].[Allocated] + [Moved].[Amount]
    FROM [Charges]
    INNER JOIN (SELECT [Charges_ID], SUM([AMOUNT]) AS [Amount]
                FROM (SELECT [Charges_ID], [AMOUNT] FROM inserted
                      UNION ALL SELECT [Charges_ID], -[AMOUNT] FROM deleted) [Rows]
                WHERE [Charges_ID] <> 0 GROUP BY [Charges_ID]) [Moved] ON [Moved].[Charges_ID] = [Charges].[ID];
END;

-- A rent or charge starts with what allocations already name it (rows copied in from
-- elsewhere may come before their documents), whatever total it was given.
CREATE TRIGGER [Rents_Allocated] ON [Rents] AFTER INSERT AS
BEGIN
    SET NOCOUNT ON;
    UPDATE [Rents] SET [Allocated] = COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails]
                                               WHERE [PaymentDetails].[Rents_ID] = [Rents].[ID]), 0)
    WHERE [ID] IN (SELECT [ID] FROM inserted);
END;

CREATE TRIGGER [Charges_Allocated] ON [Charges] AFTER INSERT AS
BEGIN
    SET NOCOUNT ON;
    UPDATE [Charges] SET [Allocated] = COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails]
                                                 WHERE [PaymentDetails].[Charges_ID] = [Charges].[ID]), 0)
    WHERE [ID] IN (SELECT [ID] FROM inserted);
END;

-- An index cannot be filtered on two columns here: the owed rows are found in date order.
CREATE INDEX [IX_Rents_Owed] ON [Rents] ([RentDate], [RentNum]) INCLUDE ([Amount], [Allocated]);
CREATE INDEX [IX_Charges_Owed] ON [Charges] ([ChargeDate], [ChargeNum]) INCLUDE ([Amount], [Allocated]);
