-- procedure: sprChargeUnPaid
-- param: From datetime in
-- param: To datetime in
-- The charges not yet paid, dated from From to To, both days included, oldest first.
SELECT * FROM [ChargeListRows]
WHERE [ChargeDate] >= :From AND [ChargeDate] <= :To AND [Paid] = 0
ORDER BY [ChargeDate], [ChargeNum] COLLATE NOCASE, [ChargeNum] COLLATE BINARY;
