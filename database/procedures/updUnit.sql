-- procedure: updUnit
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
-- param: UID int in
-- A unit keeps its place among its property's units.
UPDATE [Unit] SET [UnitNumber] = :UNum, [Address_ID] = :AdID, [Rent] = :Rent, [PScale] = :PScale,
    [MScale] = :MScale, [Floor] = :Floor, [Property_ID] = :PropID, [Status] = :Status, [DateAvail] = :DateAvail,
    [UnitType_ID] = :UTID, [RentalType_ID] = :RTID, [Notes] = :Notes,
    [AccRent] = :AccRent, [AccMaint] = :AccMaint, [AccBadDebt] = :AccBadDebt, [AccMisc] = :AccMisc,
    [AccOther1] = :AccOther1, [AccOther2] = :AccOther2,
    [Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = :User
WHERE [ID] = :UID;
