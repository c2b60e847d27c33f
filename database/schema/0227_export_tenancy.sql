-- What the export lists show of a tenancy: its tenant and household contact, its unit and
-- property, and the revenue accounts of both, from the latest tenancy of a tenant in a unit.
CREATE VIEW [ExportTenancy] AS
SELECT [TenantUnit].[Tenant_ID], [TenantUnit].[Unit_ID], [Tenant].[TenantNumber], [Contact].[FirstName],
       [Contact].[LastName], [Contact].[Phone1], [Property].[Name], [Unit].[UnitNumber],
       [Property].[AccRent] AS [PropAccRent], [Property].[AccMaint] AS [PropAccMaint],
       [Property].[AccBadDebt] AS [PropAccBadDebt], [Property].[AccMisc] AS [PropAccMisc],
       [Property].[AccOther1] AS [PropAccOther1], [Property].[AccOther2] AS [PropAccOther2],
       [Unit].[AccRent] AS [UnitAccRent], [Unit].[AccMaint] AS [UnitAccMaint], [Unit].[AccBadDebt] AS [UnitAccBadDebt],
       [Unit].[AccMisc] AS [UnitAccMisc], [Unit].[AccOther1] AS [UnitAccOther1], [Unit].[AccOther2] AS [UnitAccOther2]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [TenantUnit].[ID] = (SELECT MAX([Latest].[ID]) FROM [TenantUnit] [Latest]
                           WHERE [Latest].[Tenant_ID] = [TenantUnit].[Tenant_ID] AND [Latest].[Unit_ID] = [TenantUnit].[Unit_ID]);
