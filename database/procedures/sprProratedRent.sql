-- procedure: sprProratedRent
SELECT [ID], [MoveDay], [In28Days], [In29Days], [In30Days], [In31Days],
       [Out28Days], [Out29Days], [Out30Days], [Out31Days]
FROM [ProratedRent]
ORDER BY [ID];
