-- procedure: sprOptPaymentAct
SELECT [ID], [Code], [Name], [Active]
FROM [PaymentType]
WHERE [Active] <> 0
ORDER BY COALESCE([Code], ''), [ID];
