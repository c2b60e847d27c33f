-- procedure: rptOfferSheet
-- param: OID int in
-- One offer with its unit (the unit's own address, else the property's), the applicant's
-- contact and the social-assistance rents of the applicant's household size.
SELECT [Offer].[ID] AS [OfferID], [Offer].[Applicant_ID], [Offer].[OfferRent], [Offer].[OfferDate],
       [Offer].[OfferExpires], [Offer].[ProMoveIn] AS [ProMoveIN], [Offer].[Comment], [Unit].[UnitNumber],
       [Unit].[Rent] AS [UnitRent], [Unit].[PScale], [Unit].[MScale], [Property].[Name] AS [Property],
       [Address].[Street1], [Address].[Street2], [City].[Name] AS [City], [Province].[Name] AS [Province],
       [Address].[PostalCode], [Salutation].[Name] AS [Salutation], [Contact].[FirstName], [Contact].[LastName],
       [Contact].[Phone1], [Contact].[Phone2], [Contact].[Email], [Contact].[Indiv] AS [Beneficiaries],
       [Contact].[ODSP], [ODSPScale].[Rent] AS [ODSPRent], [Contact].[OW], [Contact].[OWType],
       [OWOtherScale].[Rent] AS [OWORent], [OWSingleScale].[Rent] AS [OWSRent]
FROM [Offer]
INNER JOIN [Applicant] ON [Applicant].[ID] = [Offer].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [Salutation] ON [Salutation].[ID] = [Contact].[Salutation_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [Offer].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Offer].[Property_ID]
LEFT OUTER JOIN [Address] ON [Address].[ID] =
       CASE WHEN COALESCE([Unit].[Address_ID], 0) <> 0 THEN [Unit].[Address_ID] ELSE [Property].[Address_ID] END
LEFT OUTER JOIN [City] ON [City].[ID] = [Address].[City_ID]
LEFT OUTER JOIN [Province] ON [Province].[ID] = [Address].[Province_ID]
LEFT OUTER JOIN [ODSPScale] ON [ODSPScale].[ID] =
       (SELECT MIN([S].[ID]) FROM [ODSPScale] [S] WHERE [S].[Individuals] = [Contact].[Indiv])
LEFT OUTER JOIN [OWOtherScale] ON [OWOtherScale].[ID] =
       (SELECT MIN([S].[ID]) FROM [OWOtherScale] [S] WHERE [S].[Individuals] = [Contact].[Indiv])
LEFT OUTER JOIN [OWSingleScale] ON [OWSingleScale].[ID] =
       (SELECT MIN([S].[ID]) FROM [OWSingleScale] [S] WHERE [S].[Individuals] = [Contact].[Indiv])
WHERE [Offer].[ID] = :OID;
