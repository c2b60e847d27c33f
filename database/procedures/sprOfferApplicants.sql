-- procedure: sprOfferApplicants
-- The applicants on the wait list (Applied), Special first, then Transfer, then by the time they applied.
SELECT [Applicant].[ID], [Applicant].[AccpacID], [Applicant].[AppNumber], [Applicant].[AppDate], [Applicant].[AppTime],
       [Applicant].[Contact_ID], [Applicant].[Status], [Applicant].[MarketRent], [Applicant].[OffersMade],
       [Applicant].[WL_Municipality], [Applicant].[WL_Property], [Applicant].[WL_UnitType], [Applicant].[WL_Priority],
       [Applicant].[WL_Floor], [Applicant].[WL_MoveIn], [Contact].[LastName], [Contact].[FirstName], [Contact].[ODSP],
       [Contact].[OW], [Contact].[OWType], [Contact].[Indiv], [Contact].[RentCalculation], [Contact].[MaritalStatus_ID],
       [Applicant].[ClientType_ID]
FROM [Applicant]
INNER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Applicant].[Status] = 0
ORDER BY COALESCE([Applicant].[WL_Priority], 2), [Applicant].[AppDate], [Applicant].[AppTime], [Applicant].[ID];
