-- procedure: sprUsersAll
-- Stored passwords are hashes and are never shown, so the column comes back empty.
SELECT [ID], [UserName], [UserLevel], '' AS [Password], [Login], [LastLogin]
FROM [Users]
ORDER BY [ID];
