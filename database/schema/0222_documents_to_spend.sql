-- What every prepayment and credit note of a tenancy still has to spend: its amount less the
-- apply-document payments that spent it. A prepayment row names its prepayment (PPID), a
-- credit-note row its credit note (CNID).
CREATE VIEW [DocumentsToSpend] AS
SELECT [Prepayments].[ID] AS [PPID], 0 AS [CNID], [Prepayments].[Tenant_ID], [Prepayments].[Unit_ID],
       [Prepayments].[Amount],
       [Prepayments].[Amount] - COALESCE((SELECT SUM([Payments].[Amount]) FROM [Payments]
                                          WHERE [Payments].[Prepayments_ID] = [Prepayments].[ID]), 0) AS [AmtRemaining]
FROM [Prepayments]
UNION ALL
SELECT 0, [CreditNotes].[ID], [CreditNotes].[Tenant_ID], [CreditNotes].[Unit_ID], [CreditNotes].[Amount],
       [CreditNotes].[Amount] - COALESCE((SELECT SUM([Payments].[Amount]) FROM [Payments]
                                          WHERE [Payments].[CreditNotes_ID] = [CreditNotes].[ID]), 0)
FROM [CreditNotes];

-- What a prepayment or credit note has spent is found through the payments naming it.
CREATE INDEX [IX_Payments_Prepayment] ON [Payments] ([Prepayments_ID]);
CREATE INDEX [IX_Payments_CreditNote] ON [Payments] ([CreditNotes_ID]);
