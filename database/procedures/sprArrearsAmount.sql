-- procedure: sprArrearsAmount
-- Every rent and charge still owed, the largest sum owed first.
SELECT * FROM [ArrearsListRows]
ORDER BY [AmtOutstanding] DESC, [InvDate], [Invoice];
