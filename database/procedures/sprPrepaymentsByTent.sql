-- procedure: sprPrepaymentsByTent
-- param: TID int in
-- param: UID int in
-- A tenancy's prepayments, oldest first.
SELECT [Prepayments].[ID], [Prepayments].[Tenant_ID], [Prepayments].[Unit_ID], [Prepayments].[PrePayNumber],
       [PaymentType].[Code], [Prepayments].[Amount], [Prepayments].[PrePayDate], [Prepayments].[Complete],
       [Prepayments].[Comment], [Prepayments].[Payor], [Prepayments].[Printed]
FROM [Prepayments]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Prepayments].[PaymentType_ID]
WHERE [Prepayments].[Tenant_ID] = :TID AND [Prepayments].[Unit_ID] = :UID
ORDER BY [Prepayments].[PrePayDate] NULLS FIRST, [Prepayments].[ID];
