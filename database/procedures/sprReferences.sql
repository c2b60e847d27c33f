-- procedure: sprReferences
-- param: AID int in
SELECT [ID], [Applicant_ID], [Name], [Phone], [Email], [Checked], [DateChecked], [Comment]
FROM [References]
WHERE [Applicant_ID] = :AID
ORDER BY [ID];
