-- procedure: rptStatementRents
-- param: TID int in
-- param: START datetime in
-- param: END datetime in
-- One tenant's rents dated from START to END, oldest first.
SELECT [RentNum], [RentDate], [DueDate], [Amount], [Comment]
FROM [Rents]
WHERE [Tenant_ID] = :TID AND [RentDate] >= :START AND [RentDate] <= :END
ORDER BY [RentDate], [RentNum] COLLATE NOCASE, [RentNum] COLLATE BINARY;
