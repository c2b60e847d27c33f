-- procedure: updMoveTenant
-- param: TID int in
-- param: UID int in
-- param: MI datetime in
-- param: MAINT datetime in
-- param: USER varchar(20) in
-- param: UIDOLD int in
-- param: PID int in
-- param: PIDOLD int in
-- Moves a tenancy to another unit. The tenancy in the old unit ends on the move-in day and
-- stays, Past, with its documents and notices; the tenancy in the new unit starts that day,
-- Current (Future while it was Future), with the payment plan. The rent schedule is the
-- program's to divide at the move-in. The old unit becomes Vacant, the new one Occupied.
-- A tenant coming back to a unit it left takes up its earlier tenancy row there, with the
-- rent it moves with; the first and last month's rents of the earlier stay do not apply.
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
UPDATE [UnitPayment] SET [Unit_ID] = :UID WHERE [Tenant_ID] = :TID AND [Unit_ID] = :UIDOLD AND :UID <> :UIDOLD;
UPDATE [TenantUnit]
SET [Status] = 1, [StatusChange] = :MAINT, [MoveOut] = :MI, [Maintained] = :MAINT, [MaintainedBy] = :USER
WHERE [Tenant_ID] = :TID AND [Unit_ID] = :UIDOLD AND :UID <> :UIDOLD;
UPDATE [Unit] SET [Status] = 0, [Maintained] = :MAINT, [MaintainedBy] = :USER
WHERE [ID] = :UIDOLD AND [Property_ID] = :PIDOLD AND :UID <> :UIDOLD;
UPDATE [Unit] SET [Status] = 1, [Maintained] = :MAINT, [MaintainedBy] = :USER
WHERE [ID] = :UID AND [Property_ID] = :PID AND :UID <> :UIDOLD
  AND EXISTS (SELECT 1 FROM [TenantUnit] [New] WHERE [New].[Tenant_ID] = :TID AND [New].[Unit_ID] = :UID);
