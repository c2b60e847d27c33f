-- procedure: sprOfferApplicants
-- param: AfterID int in
-- param: Rows int in
-- The applicants on the wait list (Applied), Special first, then Transfer, then by the time they
-- applied, read a page at a time: the given number of them after the given applicant (0, or
-- an applicant no longer stored, starts at the beginning).
SELECT [Applicant].[ID], [Applicant].[AccpacID], [Applicant].[AppNumber], [Applicant].[AppDate], [Applicant].[AppTime],
       [Applicant].[Contact_ID], [Applicant].[Status], [Applicant].[MarketRent], [Applicant].[OffersMade],
       [Applicant].[WL_Municipality], [Applicant].[WL_Property], [Applicant].[WL_UnitType], [Applicant].[WL_Priority],
       [Applicant].[WL_Floor], [Applicant].[WL_MoveIn], [Contact].[LastName], [Contact].[FirstName], [Contact].[ODSP],
       [Contact].[OW], [Contact].[OWType], [Contact].[Indiv], [Contact].[RentCalculation], [Contact].[MaritalStatus_ID],
       [Applicant].[ClientType_ID]
FROM [Applicant]
INNER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Applicant].[Status] = 0
  AND (COALESCE([Applicant].[WL_Priority], 2), COALESCE([Applicant].[AppDate], '1899-12-30 00:00:00'),
       COALESCE([Applicant].[AppTime], '1899-12-30 00:00:00'), [Applicant].[ID])
      > (COALESCE((SELECT COALESCE([After].[WL_Priority], 2) FROM [Applicant] AS [After] WHERE [After].[ID] = :AfterID),
                  -2147483648),
         (SELECT COALESCE([After].[AppDate], '1899-12-30 00:00:00') FROM [Applicant] AS [After] WHERE [After].[ID] = :AfterID),
         (SELECT COALESCE([After].[AppTime], '1899-12-30 00:00:00') FROM [Applicant] AS [After] WHERE [After].[ID] = :AfterID),
         :AfterID)
ORDER BY COALESCE([Applicant].[WL_Priority], 2), COALESCE([Applicant].[AppDate], '1899-12-30 00:00:00'),
         COALESCE([Applicant].[AppTime], '1899-12-30 00:00:00'), [Applicant].[ID]
LIMIT :Rows;
