-- procedure: updUserPassword
-- param: UID int in
-- param: Password varchar(255) in
UPDATE [Users] SET [Password] = :Password WHERE [ID] = :UID;
