-- procedure: sprPaymentsAll
-- param: From datetime in
-- param: To datetime in
-- Every payment dated from From to To, both days included, oldest first.
SELECT * FROM [PaymentListRows]
WHERE [PayDate] >= :From AND [PayDate] <= :To
ORDER BY [PayDate], [PaymentNum] COLLATE NOCASE, [PaymentNum] COLLATE BINARY;
