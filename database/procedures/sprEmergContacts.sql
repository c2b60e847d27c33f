-- procedure: sprEmergContacts
-- param: AID int in
SELECT [ID], [Applicant_ID], [Name], [Relationship_ID], [Phone1], [Phone2], [Comment]
FROM [EmergencyContact]
WHERE [Applicant_ID] = :AID
ORDER BY [ID];
