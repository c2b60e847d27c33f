-- procedure: sprApplicantTreeAct
-- Cancelled, rejected and inactive applicants are no longer active.
SELECT [Applicant].[Status], [Applicant].[ID], [Applicant].[AppNumber], [Contact].[LastName], [Contact].[FirstName]
FROM [Applicant]
INNER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Applicant].[Status] NOT IN (2, 3, 6)
ORDER BY [Applicant].[AppNumber], [Applicant].[ID];
