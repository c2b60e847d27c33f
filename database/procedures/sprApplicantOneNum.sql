-- procedure: sprApplicantOneNum
-- param: ANum varchar(20) in
SELECT [Applicant].[AppNumber], [Applicant].[ID], [Contact].[FirstName], [Contact].[LastName]
FROM [Applicant]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE [Applicant].[AppNumber] = :ANum;
