-- procedure: sprApplicantOneID
-- param: AID int in
SELECT [Applicant].[ID], [Applicant].[AppNumber], [Applicant].[AppDate], [Applicant].[AppTime], [Applicant].[AccpacID],
       [Applicant].[Contact_ID], [Applicant].[Status], [Applicant].[StatusChange], [Applicant].[MarketRent],
       [Applicant].[OffersMade], [Applicant].[Notes], [Applicant].[Modified], [Applicant].[Supportive],
       [Applicant].[Accessible], [Applicant].[Pets], [Applicant].[Parking], [Applicant].[Citizen],
       [Contact].[DriversLic], [Contact].[VehModel], [Contact].[VehColour], [Contact].[VehLicence], [Contact].[Veh_Province_ID],
       [Applicant].[Bank_ID], [Applicant].[BkBranch], [Applicant].[BkAccount], [Applicant].[BkAccOwner], [Applicant].[OpenBal],
       [Applicant].[WL_Municipality], [Applicant].[WL_Property], [Applicant].[WL_UnitType], [Applicant].[WL_Priority],
       [Applicant].[WL_Floor], [Applicant].[WL_MoveIn], [Applicant].[ClientType_ID],
       [Contact].[LastName], [Contact].[FirstName], [Contact].[MiddleName], [Contact].[Salutation_ID],
       [Contact].[MaritalStatus_ID], [Contact].[Address_ID], [Contact].[Phone1], [Contact].[Phone2], [Contact].[Email],
       [Contact].[DOB], [Contact].[Gender], [Contact].[SIN], [Contact].[Pref_Language_ID], [Contact].[Spok_Language_ID],
       [Contact].[Writ_Language_ID], [Contact].[Occupation], [Contact].[Employer], [Contact].[EmpPhone], [Contact].[EmpContact],
       [Address].[Street1], [Address].[Street2], [Address].[City_ID], [Address].[Province_ID], [Address].[PostalCode],
       [Address].[Country_ID], [Contact].[ODSP], [Contact].[OW], [Contact].[OWType], [Contact].[Indiv],
       [Contact].[RentCalculation]
FROM [Applicant]
INNER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [Address] ON [Address].[ID] = [Contact].[Address_ID]
WHERE [Applicant].[ID] = :AID;
