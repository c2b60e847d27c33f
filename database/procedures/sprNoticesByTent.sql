-- procedure: sprNoticesByTent
-- param: TID int in
-- param: UID int in
-- The notices of a tenancy; notices stored without a unit belong to every tenancy of the tenant.
SELECT [ID], [Tenant_ID], [Unit_ID], [NoticeType_ID], [DateGiven], [DateInEffect], [Comment], [Printed]
FROM [Notice]
WHERE [Tenant_ID] = :TID AND ([Unit_ID] = :UID OR [Unit_ID] IS NULL)
ORDER BY [ID];
