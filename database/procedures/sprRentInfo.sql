-- procedure: sprRentInfo
-- param: IID int in
SELECT [RentNum] AS [InvNum], [RentDate] AS [InvDate], [Amount]
FROM [Rents]
WHERE [ID] = :IID;
