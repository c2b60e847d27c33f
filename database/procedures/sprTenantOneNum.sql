-- procedure: sprTenantOneNum
-- param: TNum varchar(20) in
-- One tenant by its number, with the name of the person of its latest tenancy.
SELECT [Tenant].[ID], [Tenant].[TenantNumber], [Contact].[FirstName], [Contact].[LastName]
FROM [Tenant]
LEFT OUTER JOIN [TenantUnit] ON [TenantUnit].[ID] = (SELECT MAX([Latest].[ID]) FROM [TenantUnit] [Latest] WHERE [Latest].[Tenant_ID] = [Tenant].[ID])
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Tenant].[TenantNumber] = :TNum;
