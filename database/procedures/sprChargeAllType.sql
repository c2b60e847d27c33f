-- procedure: sprChargeAllType
-- param: From datetime in
-- param: To datetime in
-- param: Type int in
-- Every charge of one charge type dated from From to To, both days included, oldest first.
SELECT * FROM [ChargeListRows]
WHERE [ChargeDate] >= :From AND [ChargeDate] <= :To AND [ChargeType_ID] = :Type
ORDER BY [ChargeDate], [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY;
