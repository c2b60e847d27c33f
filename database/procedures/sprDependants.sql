-- procedure: sprDependants
-- param: AID int in
-- param: TODAY datetime in
-- A member whose move-out date has passed is no longer in the household: one whose move-out
-- is before TODAY, the workstation's day.
SELECT [CoApplicant].[ID], [CoApplicant].[Applicant_ID], [CoApplicant].[Contact_ID], [CoApplicant].[Relationship_ID],
       [Contact].[Salutation_ID], [Contact].[LastName], [Contact].[FirstName], [Contact].[MiddleName], [Contact].[Phone1],
       [Contact].[Email], [Contact].[Gender], [Contact].[DOB], [Contact].[SIN], [Contact].[Pref_Language_ID],
       [CoApplicant].[MoveIn], [CoApplicant].[MoveOut]
FROM [CoApplicant]
INNER JOIN [Contact] ON [Contact].[ID] = [CoApplicant].[Contact_ID]
WHERE [CoApplicant].[Applicant_ID] = :AID AND [CoApplicant].[Dependant] <> 0
  AND ([CoApplicant].[MoveOut] IS NULL OR [CoApplicant].[MoveOut] < '1900-01-01' OR [CoApplicant].[MoveOut] >= :TODAY)
ORDER BY [CoApplicant].[ID];
