-- procedure: updMoveTenant
-- param: TID int in
-- param: UID int in
-- param: MI datetime in
-- param: MAINT datetime in
-- param: USER varchar(20) in
-- param: UIDOLD int in
-- param: PID int in
-- param: PIDOLD int in
-- Moves a tenancy to another unit. The tenancy in the old unit becomes Past and stays with
-- its documents and notices, holding the unit until the day before the move-in: that last
-- day, like the division of the rent schedule and the payment plan at the move-in, is the
-- program's to write. The tenancy in the new unit starts on the move-in, Current (Future while
-- it was Future). The new unit becomes Occupied; the old one Vacant once the move-in has
-- come, and let until then. A tenant coming back to a unit it left takes up its earlier
-- tenancy row there, with the rent it moves with, and the earlier stay's days are kept; the
-- first and last month's rents of the earlier stay do not apply.
INSERT INTO [TenancyStay] ([Tenant_ID], [Unit_ID], [MoveIn], [MoveOut], [StatusChange])
SELECT [Back].[Tenant_ID], [Back].[Unit_ID], [Back].[MoveIn], [Back].[MoveOut], [Back].[StatusChange]
FROM [TenantUnit] [Back]
WHERE [Back].[Tenant_ID] = :TID AND [Back].[Unit_ID] = :UID AND [Back].[Unit_ID] <> :UIDOLD AND [Back].[Status] = 1
  AND EXISTS (SELECT 1 FROM [TenantUnit] [Old] WHERE [Old].[Tenant_ID] = :TID AND [Old].[Unit_ID] = :UIDOLD);
UPDATE [TenantUnit]
SET [Status] = (SELECT CASE [Old].[Status] WHEN 3 THEN 3 ELSE 0 END FROM [TenantUnit] [Old]
                WHERE [Old].[Tenant_ID] = :TID AND [Old].[Unit_ID] = :UIDOLD),
    [Rent] = (SELECT [Old].[Rent] FROM [TenantUnit] [Old] WHERE [Old].[Tenant_ID] = :TID AND [Old].[Unit_ID] = :UIDOLD),
    [IsMarketRent] = (SELECT [Old].[IsMarketRent] FROM [TenantUnit] [Old]
                      WHERE [Old].[Tenant_ID] = :TID AND [Old].[Unit_ID] = :UIDOLD),
    [FirstRent] = 0, [LastRent] = 0,
    [StatusChange] = :MAINT, [StartDate] = :MI, [MoveIn] = :MI, [MoveOut] = NULL, [MOReason] = -1, [MODetail] = NULL,
    [Maintained] = :MAINT, [MaintainedBy] = :USER
WHERE [Tenant_ID] = :TID AND [Unit_ID] = :UID AND [Unit_ID] <> :UIDOLD
  AND EXISTS (SELECT 1 FROM [TenantUnit] [Old] WHERE [Old].[Tenant_ID] = :TID AND [Old].[Unit_ID] = :UIDOLD);
INSERT INTO [TenantUnit] ([Tenant_ID], [Unit_ID], [Applicant_ID], [TenDate], [Status], [StatusChange], [IsMarketRent],
                          [StartDate], [Rent], [MoveIn], [MOReason], [FirstRent], [LastRent], [Entered], [EnteredBy])
SELECT [Old].[Tenant_ID], :UID, [Old].[Applicant_ID], [Old].[TenDate], CASE [Old].[Status] WHEN 3 THEN 3 ELSE 0 END,
       :MAINT, [Old].[IsMarketRent], :MI, [Old].[Rent], :MI, -1, 0, 0, :MAINT, :USER
FROM [TenantUnit] [Old]
WHERE [Old].[Tenant_ID] = :TID AND [Old].[Unit_ID] = :UIDOLD AND :UID <> :UIDOLD
  AND NOT EXISTS (SELECT 1 FROM [TenantUnit] [New] WHERE [New].[Tenant_ID] = :TID AND [New].[Unit_ID] = :UID);
UPDATE [TenantUnit]
SET [Status] = 1, [StatusChange] = :MAINT, [Maintained] = :MAINT, [MaintainedBy] = :USER
WHERE [Tenant_ID] = :TID AND [Unit_ID] = :UIDOLD AND :UID <> :UIDOLD;
UPDATE [Unit] SET [Status] = 0, [Maintained] = :MAINT, [MaintainedBy] = :USER
WHERE [ID] = :UIDOLD AND [Property_ID] = :PIDOLD AND :UID <> :UIDOLD AND :MI <= :MAINT;
UPDATE [Unit] SET [Status] = 1, [Maintained] = :MAINT, [MaintainedBy] = :USER
WHERE [ID] = :UID AND [Property_ID] = :PID AND :UID <> :UIDOLD
  AND EXISTS (SELECT 1 FROM [TenantUnit] [New] WHERE [New].[Tenant_ID] = :TID AND [New].[Unit_ID] = :UID);
