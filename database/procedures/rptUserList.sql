-- procedure: rptUserList
-- The program's users by name; never their passwords.
SELECT [UserName] AS [Username], [Login], [UserLevel], [LastLogin]
FROM [Users]
ORDER BY [UserName] COLLATE NOCASE NULLS FIRST, [UserName] COLLATE BINARY, [Login] COLLATE NOCASE, [Login] COLLATE BINARY;
