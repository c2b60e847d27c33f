-- procedure: sprArrearsProp
-- Every rent and charge still owed, by property and unit, then oldest first.
SELECT * FROM [ArrearsListRows]
ORDER BY [Name], [UnitNumber], [InvDate], [Invoice];
