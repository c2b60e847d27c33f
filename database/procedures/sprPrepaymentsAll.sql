-- procedure: sprPrepaymentsAll
-- param: From datetime in
-- param: To datetime in
-- Every prepayment dated from From to To, both days included, oldest first.
SELECT * FROM [PrepaymentListRows]
WHERE [PrePayDate] >= :From AND [PrePayDate] <= :To
ORDER BY [PrePayDate], [PrePayNumber] COLLATE NOCASE, [PrePayNumber] COLLATE BINARY;
