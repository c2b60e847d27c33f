-- procedure: sprArrearsName
-- Every rent and charge still owed, by tenant name, then oldest first.
SELECT * FROM [ArrearsListRows]
ORDER BY [LastName], [FirstName], [TenantNumber], [InvDate], [Invoice];
