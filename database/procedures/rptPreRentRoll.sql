-- procedure: rptPreRentRoll
-- param: TID int in
-- param: TODAY datetime in
-- The tenants in a unit before a rent run (tenant 0: every tenant): current, under notice,
-- moving in, or moved out of it to a date still to come (after the workstation's day TODAY), with the last post-dated cheque plan
-- of the tenancy. Which of them owe the coming month is the program's to work out.
SELECT [People].[Tenant_ID], [People].[Unit_ID], [People].[PropNumber], [People].[PropName], [People].[UnitNumber],
       [UnitType].[Name] AS [UnitTypeName], [People].[TenantNumber], [People].[FirstName], [People].[LastName],
       [People].[Phone1], [People].[Notes], [People].[MoveIn], [People].[Rent], [People].[MoveOut] AS [ResponsibilityDate],
       [People].[Status],
       [PDC].[EndDate] AS [PDCEndDate], [PDC].[Amount] AS [PDCAmount]
FROM [TenancyPeople] [People]
LEFT OUTER JOIN [UnitType] ON [UnitType].[ID] = [People].[UnitType_ID]
LEFT OUTER JOIN [UnitPayment] [PDC] ON [PDC].[ID] =
       (SELECT MAX([UnitPayment].[ID]) FROM [UnitPayment]
        WHERE [UnitPayment].[Tenant_ID] = [People].[Tenant_ID] AND [UnitPayment].[Unit_ID] = [People].[Unit_ID]
          AND [UnitPayment].[PaymentType_ID] <> 0
          AND [UnitPayment].[PaymentType_ID] = (SELECT [P_PDCPayment_ID] FROM [Defaults] WHERE [ID] = 1))
WHERE (:TID = 0 OR [People].[Tenant_ID] = :TID)
  AND ([People].[Status] = 3 OR [People].[TenantUnit_ID] IN (SELECT [TenantUnit_ID] FROM [UnitHolds] WHERE [HeldUntil] >= :TODAY))
ORDER BY [People].[PropNumber] COLLATE NOCASE, [People].[PropNumber] COLLATE BINARY, [People].[UOrder],
         [People].[UnitNumber] COLLATE NOCASE, [People].[UnitNumber] COLLATE BINARY,
         [People].[TenantNumber] COLLATE NOCASE, [People].[TenantNumber] COLLATE BINARY;
