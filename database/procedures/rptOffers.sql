-- procedure: rptOffers
-- param: AID int in
-- The offers made to one applicant, each with its unit and property and the applicant's own
-- columns, newest offer first.
SELECT [Unit].[UnitNumber], [Property].[Name], [Applicant].[AppNumber], [Contact].[FirstName], [Contact].[LastName],
       [Applicant].[AppDate], [Applicant].[AppTime], [Applicant].[Status] AS [ApStatus], [Applicant].[OffersMade],
       [Offer].[Status] AS [OfStatus], [Offer].[StatusChange], [Offer].[OfferRent], [Offer].[OfferDate],
       [Offer].[OfferExpires], [Offer].[ProMoveIn] AS [ProMoveIN], [Offer].[Comment]
FROM [Offer]
INNER JOIN [Applicant] ON [Applicant].[ID] = [Offer].[Applicant_ID]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [Offer].[Unit_ID]
LEFT OUTER JOIN [Property] ON [Property].[ID] = [Offer].[Property_ID]
WHERE [Offer].[Applicant_ID] = :AID
ORDER BY [Offer].[OfferDate] DESC NULLS LAST, [Offer].[ID] DESC;
