-- procedure: sprChargeAll
-- param: From datetime in
-- param: To datetime in
-- Every charge dated from From to To, both days included, oldest first.
SELECT * FROM [ChargeListRows]
WHERE [ChargeDate] >= :From AND [ChargeDate] <= :To
ORDER BY [ChargeDate], [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY;
