-- procedure: sprRentsOneMonthCalcPayment
-- param: TID int in
-- param: UID int in
-- param: From datetime in
-- The tenancy's payment plan in force for the month beginning From: started by the month's
-- end and not ended before it began; the latest started first, one without a start last.
-- TID 0 gives the plans of every tenancy, tenancy by tenancy, so a whole run reads them once.
SELECT [UnitPayment].[PaymentType_ID], [PaymentType].[Code], [UnitPayment].[DueDay], [UnitPayment].[Amount],
       [UnitPayment].[PayDay], [UnitPayment].[StartDate] AS [PayStart], [UnitPayment].[EndDate] AS [PayEnd],
       [UnitPayment].[Tenant_ID], [UnitPayment].[Unit_ID]
FROM [UnitPayment]
LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [UnitPayment].[PaymentType_ID]
WHERE (:TID = 0 OR ([UnitPayment].[Tenant_ID] = :TID AND [UnitPayment].[Unit_ID] = :UID))
  AND ([UnitPayment].[StartDate] IS NULL OR [UnitPayment].[StartDate] < '1900-01-01'
       OR SUBSTR(CAST([UnitPayment].[StartDate] AS VARCHAR(30)), 1, 7) <= SUBSTR(CAST(:From AS VARCHAR(30)), 1, 7))
  AND ([UnitPayment].[EndDate] IS NULL OR [UnitPayment].[EndDate] < '1900-01-01' OR [UnitPayment].[EndDate] >= :From)
ORDER BY [UnitPayment].[Tenant_ID], [UnitPayment].[Unit_ID], [UnitPayment].[StartDate] DESC NULLS LAST, [UnitPayment].[ID] DESC;
