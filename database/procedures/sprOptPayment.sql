-- procedure: sprOptPayment
SELECT [ID], [Code], [Name], [Active]
FROM [PaymentType]
ORDER BY COALESCE([Code], ''), [ID];
