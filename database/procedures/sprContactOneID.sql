-- procedure: sprContactOneID
-- param: CID int in
SELECT [Contact].[ID], [Contact].[Salutation_ID], [Contact].[MaritalStatus_ID], [Contact].[LastName], [Contact].[FirstName],
       [Contact].[MiddleName], [Contact].[Address_ID], [Contact].[Phone1], [Contact].[Phone2], [Contact].[Email],
       [Contact].[DOB], [Contact].[Gender], [Contact].[SIN], [Contact].[Pref_Language_ID], [Contact].[Spok_Language_ID],
       [Contact].[Writ_Language_ID], [Contact].[Occupation], [Contact].[Employer], [Contact].[EmpPhone], [Contact].[EmpContact],
       [Contact].[DriversLic], [Contact].[VehModel], [Contact].[VehColour], [Contact].[VehLicence], [Contact].[Veh_Province_ID],
       [Address].[Street1], [Address].[Street2], [Address].[City_ID], [Address].[Province_ID], [Address].[PostalCode],
       [Address].[Country_ID], [Contact].[ODSP], [Contact].[Indiv], [Contact].[OW], [Contact].[OWType],
       [Contact].[RentCalculation]
FROM [Contact]
LEFT OUTER JOIN [Address] ON [Address].[ID] = [Contact].[Address_ID]
WHERE [Contact].[ID] = :CID;
