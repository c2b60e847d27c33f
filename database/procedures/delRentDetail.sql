-- procedure: delRentDetail
-- param: RDID int in
-- A rent add-on removed.
DELETE FROM [RentDetail] WHERE [RentDetID] = :RDID;
