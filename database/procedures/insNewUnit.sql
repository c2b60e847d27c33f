-- procedure: insNewUnit
-- param: UNum varchar(20) in
-- param: AdID int in
-- param: Rent currency in
-- param: PScale currency in
-- param: MScale currency in
-- param: Floor tinyint in
-- param: PropID int in
-- param: Status tinyint in
-- param: DateAvail datetime in
-- param: UTID int in
-- param: RTID int in
-- param: Notes varchar(400) in
-- param: AccRent varchar(30) in
-- param: AccMaint varchar(30) in
-- param: AccBadDebt varchar(30) in
-- param: AccMisc varchar(30) in
-- param: AccOther1 varchar(30) in
-- param: AccOther2 varchar(30) in
-- param: User varchar(20) in
-- param: UID int out
-- A new unit goes last among its property's units.
INSERT INTO [Unit] ([UnitNumber], [Address_ID], [Rent], [PScale], [MScale], [Floor], [Property_ID], [Status],
    [UOrder], [DateAvail], [UnitType_ID], [RentalType_ID], [Notes],
    [AccRent], [AccMaint], [AccBadDebt], [AccMisc], [AccOther1], [AccOther2], [Entered], [EnteredBy])
SELECT :UNum, :AdID, :Rent, :PScale, :MScale, :Floor, :PropID, :Status,
    COALESCE((SELECT MAX([UOrder]) + 1 FROM [Unit] WHERE [Property_ID] = :PropID), 0),
    :DateAvail, :UTID, :RTID, :Notes,
    :AccRent, :AccMaint, :AccBadDebt, :AccMisc, :AccOther1, :AccOther2, CURRENT_TIMESTAMP, :User;
SET :UID = @@IDENTITY;
