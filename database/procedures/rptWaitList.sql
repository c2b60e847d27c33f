-- procedure: rptWaitList
-- param: PropID varchar(50) in
-- param: WLPri tinyint in
-- The applicants waiting for a unit (status Applied) who wish for the property (its ID as text;
-- "0" every property) at the priority (0 every one, else the priority code plus one), each
-- with the latest offer made to them and the property of that offer, by priority and date of
-- application.
SELECT [Applicant].[WL_Property], [Applicant].[AppDate], [Applicant].[AppTime], [Applicant].[AppNumber],
       [Contact].[FirstName], [Contact].[LastName], [Contact].[Phone1], [Contact].[DOB], [Applicant].[WL_UnitType],
       [Applicant].[WL_MoveIn], [Offer].[Status] AS [OffStatus], [Offer].[OfferDate], [Offer].[OfferRent],
       [Offer].[DateAvail], [Offer].[Property_ID] AS [OfferProperty], [Applicant].[WL_Priority],
       [Applicant].[MarketRent]
FROM [Applicant]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
LEFT OUTER JOIN [Offer] ON [Offer].[ID] = (SELECT MAX([O].[ID]) FROM [Offer] [O] WHERE [O].[Applicant_ID] = [Applicant].[ID])
WHERE [Applicant].[Status] = 0
  AND (:WLPri = 0 OR [Applicant].[WL_Priority] = :WLPri - 1)
  AND (TRIM(:PropID) = '0' OR COALESCE(TRIM([Applicant].[WL_Property]), '0') = '0'
       OR ',' || REPLACE([Applicant].[WL_Property], ' ', '') || ',' LIKE '%,' || TRIM(:PropID) || ',%')
ORDER BY COALESCE([Applicant].[WL_Priority], 9), [Applicant].[AppDate] NULLS FIRST, COALESCE([Applicant].[AppNumber], '') COLLATE NOCASE, COALESCE([Applicant].[AppNumber], '') COLLATE BINARY;
