-- procedure: rptApplicantList
-- param: Status int in
-- The applicants of one status (0 every status, else the status code plus one), by number,
-- those without one first: the order of the applicant tree.
SELECT [Applicant].[AppNumber], [Applicant].[Status], [Applicant].[AppDate], [Applicant].[AppTime],
       [Applicant].[OffersMade], [Contact].[FirstName], [Contact].[LastName], [Contact].[Phone1]
FROM [Applicant]
LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE :Status = 0 OR [Applicant].[Status] = :Status - 1
ORDER BY COALESCE([Applicant].[AppNumber], '') COLLATE NOCASE, COALESCE([Applicant].[AppNumber], '') COLLATE BINARY, [Applicant].[ID];
