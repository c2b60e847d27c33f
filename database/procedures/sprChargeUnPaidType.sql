-- procedure: sprChargeUnPaidType
-- param: From datetime in
-- param: To datetime in
-- param: Type int in
-- The charges of one charge type not yet paid, dated from From to To, both days included, oldest first.
SELECT * FROM [ChargeListRows]
WHERE [ChargeDate] >= :From AND [ChargeDate] <= :To AND [ChargeType_ID] = :Type AND [Paid] = 0
ORDER BY [ChargeDate], [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY;
