-- procedure: updUserLastLogin
-- param: UID int in
-- param: LastLogin datetime in
UPDATE [Users] SET [LastLogin] = :LastLogin WHERE [ID] = :UID;
