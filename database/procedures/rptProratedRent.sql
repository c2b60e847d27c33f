-- procedure: rptProratedRent
-- param: Day int in
-- The proration factors of one day of the month.
SELECT [In28Days], [In29Days], [In30Days], [In31Days], [Out28Days], [Out29Days], [Out30Days], [Out31Days]
FROM [ProratedRent]
WHERE [ID] = :Day;
