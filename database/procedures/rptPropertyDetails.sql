-- procedure: rptPropertyDetails
-- param: PID int in
-- One property beside each active property optional field and its value (one row with
-- empty field columns when none is defined).
-- A field without an order counts as order 0, as the fields' own screen shows it.
SELECT [P].[Number], [P].[Active], [P].[Name], [P].[Street1], [P].[Street2], [P].[City], [P].[PostalCode],
       [P].[Province], [P].[Notes], [P].[Municipality], [P].[Area], [P].[CityTown], [P].[ComplexType],
       [P].[ProgramType], [P].[ClientType], [P].[TakeoverDate], [P].[AssessedValue], [P].[AssessDate],
       [P].[Supervisor], [P].[SuperStreet1], [P].[SuperStreet2], [P].[SuperCity], [P].[SuperPostal],
       [P].[SuperProvince], [P].[MSPhone1], [P].[MSPhone2], [P].[MSEmail], [P].[AccRent], [P].[AccMaint],
       [P].[AccBadDebt], [P].[AccMisc], [P].[AccOther1], [P].[AccOther2],
       [OptionalFields].[Name] AS [OptField], [Value].[FieldData1], [OptionalFields].[DataType],
       [Value].[FieldData2], [OptionalFields].[optList], [OptionalFields].[FieldType]
FROM [PropertyReportRows] [P]
LEFT OUTER JOIN [OptionalFields] ON [OptionalFields].[TableFrom] = 0 AND [OptionalFields].[Active] <> 0
LEFT OUTER JOIN [PropertyOptionalFields] [Value]
       ON [Value].[OptionalFields_ID] = [OptionalFields].[ID] AND [Value].[Property_ID] = [P].[Property_ID]
WHERE [P].[Property_ID] = :PID
ORDER BY COALESCE([OptionalFields].[optOrder], 0), [OptionalFields].[ID];
