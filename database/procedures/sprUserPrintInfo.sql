-- procedure: sprUserPrintInfo
-- param: UID int in
-- A user without a settings row gets one with the defaults on first use.
INSERT INTO [UserPrintingInfo] ([User_ID])
SELECT [ID] FROM [Users]
WHERE [ID] = :UID AND NOT EXISTS (SELECT 1 FROM [UserPrintingInfo] WHERE [User_ID] = :UID);
SELECT * FROM [UserPrintingInfo] WHERE [User_ID] = :UID;
