-- procedure: sprApplicantOneID
-- param: AID int in
SELECT [Applicant].[AppNumber], [Contact].[FirstName], [Contact].[LastName]
FROM [Applicant]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Applicant].[ID] = :AID;
