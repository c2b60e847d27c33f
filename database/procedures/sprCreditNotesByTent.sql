-- procedure: sprCreditNotesByTent
-- param: TID int in
-- param: UID int in
-- A tenancy's credit notes, oldest first, with the number of the batch that exported each
-- (Null while not exported).
SELECT [CreditNotes].[ID], [CreditNotes].[Tenant_ID], [CreditNotes].[Unit_ID], [CreditNotes].[CreditNumber],
       [CreditNotes].[CreditDate], [CreditNotes].[Amount], [CreditNotes].[Printed], [CreditNotes].[Applied],
       [CreditNotes].[Comment], [APBatch].[BaNumber]
FROM [CreditNotes]
LEFT OUTER JOIN [APBatch] ON [APBatch].[ID] = [CreditNotes].[APBatch_ID] AND [CreditNotes].[APBatch_ID] <> 0
WHERE [CreditNotes].[Tenant_ID] = :TID AND [CreditNotes].[Unit_ID] = :UID
ORDER BY [CreditNotes].[CreditDate] NULLS FIRST, [CreditNotes].[ID];
