-- procedure: sprUserLoginOne
-- param: Login varchar(50) in
SELECT [ID], [UserName], [Login], [Password], [UserLevel], [LastLogin]
FROM [Users]
WHERE UPPER([Login]) = UPPER(:Login);
