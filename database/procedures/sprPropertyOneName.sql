-- procedure: sprPropertyOneName
-- param: NAME varchar(50) in
-- An active property by its name, blanks around it and case aside; the oldest first.
SELECT [ID], [Number], [Name]
FROM [Property]
WHERE UPPER(TRIM([Name])) = UPPER(TRIM(:NAME)) AND [Active] <> 0
ORDER BY [ID];
