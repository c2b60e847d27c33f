-- procedure: sprArrearsNumber
-- Every rent and charge still owed, by tenant number, then oldest first.
SELECT * FROM [ArrearsListRows]
ORDER BY [TenantNumber], [InvDate], [Invoice];
