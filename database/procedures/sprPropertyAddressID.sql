-- procedure: sprPropertyAddressID
-- param: PID int in
SELECT [Address].[Street1], [Address].[Street2], [Address].[PostalCode], [Address].[City_ID], [Address].[Province_ID]
FROM [Property]
INNER JOIN [Address] ON [Address].[ID] = [Property].[Address_ID]
WHERE [Property].[ID] = :PID;
