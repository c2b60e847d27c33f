-- procedure: sprApplicantTree
-- param: AfterNumber varchar(20) in
-- param: AfterID int in
-- param: Rows int in
-- The tree's nodes in its order, the given number of them after the given node: the tree is
-- read a page at a time (no number and 0 start at the beginning).
SELECT [Applicant].[Status], [Applicant].[ID], [Applicant].[AppNumber], [Contact].[LastName], [Contact].[FirstName]
FROM [Applicant]
INNER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID]
WHERE (COALESCE([Applicant].[AppNumber], '') COLLATE NOCASE > COALESCE(:AfterNumber, '') COLLATE NOCASE
       OR (COALESCE([Applicant].[AppNumber], '') COLLATE NOCASE = COALESCE(:AfterNumber, '') COLLATE NOCASE
           AND (COALESCE([Applicant].[AppNumber], '') COLLATE BINARY > COALESCE(:AfterNumber, '') COLLATE BINARY
                OR (COALESCE([Applicant].[AppNumber], '') COLLATE BINARY = COALESCE(:AfterNumber, '') COLLATE BINARY
                    AND [Applicant].[ID] > :AfterID))))
ORDER BY COALESCE([Applicant].[AppNumber], '') COLLATE NOCASE, COALESCE([Applicant].[AppNumber], '') COLLATE BINARY, [Applicant].[ID]
LIMIT :Rows;
