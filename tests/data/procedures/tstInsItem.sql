-- procedure: tstInsItem
-- param: Name varchar(20) in
-- param: Amount currency in
-- param: Stamp datetime in
-- param: ID int out
-- param: Auto varchar(20) out
INSERT INTO [TstItem] ([Name], [Amount], [Stamp]) VALUES (:Name, :Amount, :Stamp);
SET :ID = @@IDENTITY;
SET :Auto = 'I-' || (SELECT COUNT(*) FROM [TstItem]);
SELECT [ID], [Name], [Amount] FROM [TstItem] WHERE [ID] = :ID;
