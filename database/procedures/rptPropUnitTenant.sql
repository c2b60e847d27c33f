-- procedure: rptPropUnitTenant
-- param: PID int in
-- param: TODAY datetime in
-- Each unit of a property (0: of every property) with the tenants that hold it on the
-- workstation's day TODAY, a tenancy moved out to a day still to come among them; a unit without
-- one stands alone. The tenant's rent, the rent in force today, and the unit's status as shown
-- (from LetUntil) are the program's.
SELECT [P].[Number] AS [PropNumber], [P].[Name] AS [PropName], [P].[Street1], [P].[Street2], [P].[City] AS [CityName],
       [P].[Province] AS [ProvinceName], [P].[PostalCode], [P].[Floors], [P].[Notes] AS [PropNotes],
       [P].[ComplexType] AS [ComplexName], [U].[UnitNumber], [U].[Rent] AS [UnitRent], [U].[Status], [Left].[LetUntil],
       [U].[UnitName] AS [UnitTypeName], [U].[RentalName] AS [UnitRentalType], [People].[TenantNumber],
       [People].[FirstName], [People].[LastName], [People].[Phone1], [People].[MoveIn], [People].[Tenant_ID], [People].[Unit_ID]
FROM [UnitReportRows] [U]
INNER JOIN [PropertyReportRows] [P] ON [P].[Property_ID] = [U].[Property_ID]
LEFT OUTER JOIN [UnitLetUntil] [Left] ON [Left].[Unit_ID] = [U].[Unit_ID]
LEFT OUTER JOIN [TenancyPeople] [People] ON [People].[Unit_ID] = [U].[Unit_ID]
     AND [People].[TenantUnit_ID] IN (SELECT [TenantUnit_ID] FROM [UnitHolds] WHERE [HeldUntil] >= :TODAY)
WHERE :PID = 0 OR [U].[Property_ID] = :PID
ORDER BY [P].[Name] COLLATE NOCASE NULLS FIRST, [P].[Name] COLLATE BINARY, [P].[Number] COLLATE NOCASE, [P].[Number] COLLATE BINARY,
         [U].[UOrder], [U].[UnitNumber] COLLATE NOCASE, [U].[UnitNumber] COLLATE BINARY, [People].[TenantNumber] COLLATE NOCASE, [People].[TenantNumber] COLLATE BINARY;
