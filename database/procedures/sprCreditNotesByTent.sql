-- procedure: sprCreditNotesByTent
-- param: TID int in
-- param: UID int in
-- Every credit note of a tenancy, oldest first.
SELECT [CreditNotes].[ID], [CreditNotes].[Tenant_ID], [CreditNotes].[Unit_ID], [CreditNotes].[CreditNumber],
       [CreditNotes].[CreditDate], [CreditNotes].[Amount], [CreditNotes].[Printed], [CreditNotes].[Applied],
       [CreditNotes].[Comment], [APBatch].[BaNumber]
FROM [CreditNotes]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [CreditNotes].[APBatch_ID]
WHERE [CreditNotes].[Tenant_ID] = :TID AND [CreditNotes].[Unit_ID] = :UID
ORDER BY [CreditNotes].[CreditDate], [CreditNotes].[ID];
