-- procedure: sprApplicantTree
SELECT [Applicant].[Status], [Applicant].[ID], [Applicant].[AppNumber], [Contact].[LastName], [Contact].[FirstName]
FROM [Applicant]
INNER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
ORDER BY [Applicant].[AppNumber], [Applicant].[ID];
