-- procedure: sprIncomeOneContact
-- param: CID int in
SELECT [ID], [IncomeField_ID], COALESCE([IncomeData], 0) AS [IncomeData], [Applicant_ID]
FROM [Income]
WHERE [Contact_ID] = :CID
ORDER BY [IncomeField_ID], [ID];
