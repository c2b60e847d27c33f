-- procedure: tstInsSmall
-- param: Small tinyint in
INSERT INTO [TstItem] ([Small]) VALUES (:Small);
