-- procedure: sprTenantOneID
-- param: TID int in
-- param: UID int in
-- One tenancy with its tenant, the person of the applicant it came from, its unit and
-- property; the unit's rent is the tenancy's market rent.
SELECT [Tenant].[ID] AS [Tenant_ID], [Tenant].[TenantNumber], [TenantUnit].[Applicant_ID], [Applicant].[AppNumber],
       [Applicant].[AccpacID], [Applicant].[Contact_ID], [Tenant].[ClientType_ID], [TenantUnit].[Unit_ID],
       [Unit].[UnitNumber], [Unit].[Property_ID], [Property].[Number], [Property].[Name],
       [TenantUnit].[TenDate], [TenantUnit].[Status], [TenantUnit].[StatusChange], [TenantUnit].[IsMarketRent],
       [Unit].[Rent] AS [MarketRent], [TenantUnit].[Rent], [TenantUnit].[FirstRent], [TenantUnit].[LastRent],
       [TenantUnit].[MoveIn], [TenantUnit].[MoveOut], [TenantUnit].[MOReason], [TenantUnit].[MODetail],
       [Tenant].[Notes], [Tenant].[Bank_ID], [Tenant].[BkBranch], [Tenant].[BkAccount], [Tenant].[BkAccOwner],
       [Contact].[LastName], [Contact].[FirstName], [Contact].[MiddleName], [Contact].[Salutation_ID],
       [Contact].[MaritalStatus_ID], [Contact].[Address_ID], [Contact].[Phone1], [Contact].[Phone2], [Contact].[Email],
       [Contact].[DOB], [Contact].[Gender], [Contact].[SIN], [Contact].[Pref_Language_ID], [Contact].[Spok_Language_ID],
       [Contact].[Writ_Language_ID], [Contact].[Occupation], [Contact].[Employer], [Contact].[EmpPhone],
       [Contact].[EmpContact], [Contact].[ODSP], [Contact].[OW], [Contact].[OWType], [Contact].[Indiv],
       [Contact].[RentCalculation], [Contact].[DriversLic], [Contact].[VehModel], [Contact].[VehColour],
       [Contact].[VehLicence], [Contact].[Veh_Province_ID], [Tenant].[Exported]
FROM [TenantUnit]
INNER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID]
INNER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]
INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID]
LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [TenantUnit].[Tenant_ID] = :TID AND [TenantUnit].[Unit_ID] = :UID;
