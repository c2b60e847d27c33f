-- procedure: sprChargeInfo
-- param: IID int in
SELECT [ChargeNum] AS [InvNum], [ChargeDate] AS [InvDate], [Amount]
FROM [Charges]
WHERE [ID] = :IID;
