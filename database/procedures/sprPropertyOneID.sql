-- procedure: sprPropertyOneID
-- param: PID int in
SELECT [Property].[ID], [Property].[Number], [Property].[Name], [Property].[Address_ID],
       [Address].[Street1], [Address].[Street2], [Address].[City_ID], [Address].[Province_ID], [Address].[PostalCode],
       [Property].[Active], [Property].[SingleUnit], [Property].[UnitType_ID], [Property].[RentalType_ID],
       [Property].[ComplexType_ID], [Property].[ProgramType_ID], [Property].[Town_ID], [Property].[ClientType_ID],
       [Property].[Area_ID], [Property].[Municipality_ID], [Property].[TakeoverDate], [Property].[Floors],
       [Property].[AssessedValue], [Property].[AssessDate], [Property].[Supervisor], [Property].[MSPhone1],
       [Property].[MSPhone2], [Property].[MSEmail], [Property].[MSAddress_ID], [Property].[Notes],
       [Property].[AccRent], [Property].[AccMaint], [Property].[AccBadDebt], [Property].[AccMisc],
       [Property].[AccOther1], [Property].[AccOther2]
FROM [Property]
LEFT OUTER JOIN [Address] ON [Address].[ID] = [Property].[Address_ID]
WHERE [Property].[ID] = :PID;
