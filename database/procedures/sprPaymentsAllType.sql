-- procedure: sprPaymentsAllType
-- param: From datetime in
-- param: To datetime in
-- param: Type int in
-- Every payment of one payment type dated from From to To, both days included, oldest first.
SELECT * FROM [PaymentListRows]
WHERE [PayDate] >= :From AND [PayDate] <= :To AND [PaymentType_ID] = :Type
ORDER BY [PayDate], [PaymentNum] COLLATE NOCASE, [PaymentNum] COLLATE BINARY;
