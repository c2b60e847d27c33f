-- procedure: sprDependantsPrev
-- param: AID int in
-- Members who moved out as well.
SELECT [CoApplicant].[ID], [CoApplicant].[Applicant_ID], [CoApplicant].[Contact_ID], [CoApplicant].[Relationship_ID],
       [Contact].[Salutation_ID], [Contact].[LastName], [Contact].[FirstName], [Contact].[MiddleName], [Contact].[Phone1],
       [Contact].[Email], [Contact].[Gender], [Contact].[DOB], [Contact].[SIN], [Contact].[Pref_Language_ID],
       [CoApplicant].[MoveIn], [CoApplicant].[MoveOut]
FROM [CoApplicant]
INNER JOIN [Contact] ON [Contact].[ID] = [CoApplicant].[Contact_ID]
WHERE [CoApplicant].[Applicant_ID] = :AID AND [CoApplicant].[Dependant] <> 0
ORDER BY [CoApplicant].[ID];
