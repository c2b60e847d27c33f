-- procedure: sprArrearsInvoice
-- Every rent and charge still owed, oldest first.
SELECT * FROM [ArrearsListRows]
ORDER BY [InvDate], [Invoice];
