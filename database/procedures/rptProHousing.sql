-- procedure: rptProHousing
-- The prorated-rent table in day order.
SELECT [MoveDay], [Out28Days], [Out29Days], [Out30Days], [Out31Days], [In28Days], [In29Days], [In30Days], [In31Days]
FROM [ProratedRent]
ORDER BY [ID];
