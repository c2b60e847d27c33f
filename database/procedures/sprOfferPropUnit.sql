-- procedure: sprOfferPropUnit
-- param: UID int in
-- The unit with the move-out of its current tenancy, when it has one.
SELECT [Unit].[ID], [Unit].[UnitNumber], [Unit].[Status], [TenantUnit].[MoveOut], [Unit].[DateAvail], [Unit].[Rent],
       [Unit].[PScale], [Unit].[MScale]
FROM [Unit]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[Unit_ID] = [Unit].[ID] AND [TenantUnit].[Status] = 0
WHERE [Unit].[ID] = :UID;
