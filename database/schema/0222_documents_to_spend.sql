-- What every prepayment and credit note of a tenancy still has to spend: its amount less the
-- apply-document payments that spent it. A prepayment row names its prepayment (PPID), a
-- credit-note row its credit note (CNID).
CREATE VIEW [DocumentsToSpend] AS
SELECT [Spending].[PPID], [Spending].[CNID], [Spending].[Tenant_ID], [Spending].[Unit_ID], [Spending].[DocNum],
       [Spending].[DocDate], [Spending].[APDocNum], [Spending].[Comment], [Spending].[Amount], [Spending].[AmtUsed],
       [Spending].[Amount] - [Spending].[AmtUsed] AS [AmtRemaining]
FROM (SELECT [Prepayments].[ID] AS [PPID], 0 AS [CNID], [Prepayments].[Tenant_ID], [Prepayments].[Unit_ID],
             [Prepayments].[PrePayNumber] AS [DocNum], [Prepayments].[PrePayDate] AS [DocDate], [Prepayments].[APDocNum],
             [Prepayments].[Comment], [Prepayments].[Amount],
             COALESCE((SELECT SUM([Payments].[Amount]) FROM [Payments]
                       WHERE [Payments].[Prepayments_ID] = [Prepayments].[ID] AND [Payments].[Prepayments_ID] <> 0), 0) AS [AmtUsed]
      FROM [Prepayments]
      UNION ALL
      SELECT 0, [CreditNotes].[ID], [CreditNotes].[Tenant_ID], [CreditNotes].[Unit_ID], [CreditNotes].[CreditNumber],
             [CreditNotes].[CreditDate], [CreditNotes].[APDocNum], [CreditNotes].[Comment], [CreditNotes].[Amount],
             COALESCE((SELECT SUM([Payments].[Amount]) FROM [Payments]
                       WHERE [Payments].[CreditNotes_ID] = [CreditNotes].[ID] AND [Payments].[CreditNotes_ID] <> 0), 0)
      FROM [CreditNotes]) AS [Spending];

-- What a prepayment or credit note has spent is found through the payments naming it. Most
-- payments name none (0): indexing only those that do keeps every look-up a single probe,
-- also after the database has been analysed.
CREATE INDEX [IX_Payments_Prepayment] ON [Payments] ([Prepayments_ID]) WHERE [Prepayments_ID] <> 0;
CREATE INDEX [IX_Payments_CreditNote] ON [Payments] ([CreditNotes_ID]) WHERE [CreditNotes_ID] <> 0;
