-- procedure: sprRentsDonelatestYear
SELECT MAX([PMYear]) AS [LatestYear]
FROM [RentsDone];
