-- procedure: sprPrepaymentsAllType
-- param: From datetime in
-- param: To datetime in
-- param: Type int in
-- Every prepayment of one payment type dated from From to To, both days included, oldest first.
SELECT * FROM [PrepaymentListRows]
WHERE [PrePayDate] >= :From AND [PrePayDate] <= :To AND [PaymentType_ID] = :Type
ORDER BY [PrePayDate], [PrePayNumber] COLLATE NOCASE, [PrePayNumber] COLLATE BINARY;
