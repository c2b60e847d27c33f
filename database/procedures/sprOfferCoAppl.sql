-- procedure: sprOfferCoAppl
-- param: AID int in
-- Members who have moved out no longer count towards the household.
SELECT [CoApplicant].[Contact_ID], [Contact].[RentCalculation], [Contact].[MaritalStatus_ID]
FROM [CoApplicant]
INNER JOIN [Contact] ON [Contact].[ID] = [CoApplicant].[Contact_ID]
WHERE [CoApplicant].[Applicant_ID] = :AID
  AND ([CoApplicant].[MoveOut] IS NULL OR [CoApplicant].[MoveOut] < '1900-01-01')
ORDER BY [CoApplicant].[ID];
