-- procedure: sprPaymentApplyDocVerify
-- param: DocNum varchar(50) in
-- param: TID int in
-- The tenant's prepayment or credit note of that number while it still has money left to
-- apply; what was applied is what the apply-document payments spending it add up to.
SELECT [Docs].[PPID], [Docs].[CNID], [Docs].[DocNum], [Docs].[AmtRemaining]
FROM (SELECT [Prepayments].[ID] AS [PPID], 0 AS [CNID], [Prepayments].[PrePayNumber] AS [DocNum],
             [Prepayments].[Amount] - COALESCE((SELECT SUM([Payments].[Amount]) FROM [Payments]
                                                WHERE [Payments].[Prepayments_ID] = [Prepayments].[ID]), 0) AS [AmtRemaining]
      FROM [Prepayments]
      WHERE [Prepayments].[PrePayNumber] = TRIM(:DocNum) AND [Prepayments].[Tenant_ID] = :TID
      UNION ALL
      SELECT 0, [CreditNotes].[ID], [CreditNotes].[CreditNumber],
             [CreditNotes].[Amount] - COALESCE((SELECT SUM([Payments].[Amount]) FROM [Payments]
                                                WHERE [Payments].[CreditNotes_ID] = [CreditNotes].[ID]), 0)
      FROM [CreditNotes]
      WHERE [CreditNotes].[CreditNumber] = TRIM(:DocNum) AND [CreditNotes].[Tenant_ID] = :TID) AS [Docs]
WHERE [Docs].[AmtRemaining] > 0;
