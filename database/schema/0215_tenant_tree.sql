-- The tenant tree's tenancy nodes: the tenancies of the units the tree lists, with the node's
-- text upper-cased for Jump To and the columns of the tree's order.
CREATE VIEW [TenancyNodes] AS
SELECT [TenantUnit].[Tenant_ID] AS [ID], [TenantUnit].[Unit_ID], [Unit].[Property_ID], [TenantUnit].[Status],
       [Tenant].[TenantNumber], [Contact].[LastName], [Contact].[FirstName],
       UPPER(COALESCE([Tenant].[TenantNumber], '') || ' (' || COALESCE([Contact].[LastName], '') || ', '
             || COALESCE([Contact].[FirstName], '') || ')') AS [NodeText],
       [Property].[Number] AS [PropNumber], [Unit].[UOrder]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Property].[Active] <> 0 AND [Unit].[Status] NOT IN (3, 5);

-- Every tenancy shown reads its household by the applicant it came from.
CREATE INDEX [IX_References_Applicant] ON [References] ([Applicant_ID]);
CREATE INDEX [IX_EmergencyContact_Applicant] ON [EmergencyContact] ([Applicant_ID]);
