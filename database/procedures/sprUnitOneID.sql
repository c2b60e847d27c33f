-- procedure: sprUnitOneID
-- param: UID int in
-- LetUntil gives the program the unit's status as shown (unitshown).
SELECT [Unit].[ID], [Unit].[UnitNumber], [Unit].[Rent], [Unit].[PScale], [Unit].[MScale], [Unit].[Floor],
       [Unit].[Property_ID], [Unit].[Status], [Left].[LetUntil], [Unit].[DateAvail], [Unit].[UnitType_ID], [Unit].[RentalType_ID],
       [Unit].[Notes], [Property].[Number] AS [PropNum], [Property].[Name] AS [Property],
       [Property].[Floors] AS [PropFloors], [Property].[Supervisor], [Property].[MSPhone1], [Property].[MSPhone2],
       [Unit].[Address_ID], [Address].[Street1], [Address].[Street2], [Address].[PostalCode],
       [Address].[City_ID], [Address].[Province_ID],
       [Unit].[AccRent], [Unit].[AccMaint], [Unit].[AccBadDebt], [Unit].[AccMisc], [Unit].[AccOther1], [Unit].[AccOther2]
FROM [Unit]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Address] ON [Address].[ID] = [Unit].[Address_ID]
LEFT OUTER JOIN [UnitLetUntil] [Left] ON [Left].[Unit_ID] = [Unit].[ID]
WHERE [Unit].[ID] = :UID;
