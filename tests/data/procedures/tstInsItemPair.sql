-- procedure: tstInsItemPair
-- Two rows or none: the second name may break the unique key.
-- param: First varchar(20) in
-- param: Second varchar(20) in
INSERT INTO [TstItem] ([Name]) VALUES (:First);
INSERT INTO [TstItem] ([Name]) VALUES (:Second);
