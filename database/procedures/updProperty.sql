-- procedure: updProperty
-- param: PNum varchar(20) in
-- param: PName varchar(50) in
-- param: AdID int in
-- param: Active bit in
-- param: RTID int in
-- param: UTID int in
-- param: CoTID int in
-- param: PTID int in
-- param: CID int in
-- param: ClTID int in
-- param: ArID int in
-- param: MID int in
-- param: Supervisor varchar(50) in
-- param: MSPhone1 varchar(20) in
-- param: MSPhone2 varchar(20) in
-- param: MSEmail varchar(50) in
-- param: MSAddress_ID int in
-- param: Notes varchar(500) in
-- param: TakeoverDate datetime in
-- param: Floors tinyint in
-- param: AssessedValue currency in
-- param: AssessDate datetime in
-- param: AccRent varchar(30) in
-- param: AccMaint varchar(30) in
-- param: AccBadDebt varchar(30) in
-- param: AccMisc varchar(30) in
-- param: AccOther1 varchar(30) in
-- param: AccOther2 varchar(30) in
-- param: User varchar(20) in
-- param: TwID int in
-- param: PID int in
UPDATE [Property] SET [Number] = :PNum, [Name] = :PName, [Address_ID] = :AdID, [Active] = :Active,
    [RentalType_ID] = :RTID, [UnitType_ID] = :UTID, [ComplexType_ID] = :CoTID, [ProgramType_ID] = :PTID,
    [City_ID] = :CID, [Town_ID] = :TwID, [ClientType_ID] = :ClTID, [Area_ID] = :ArID, [Municipality_ID] = :MID,
    [Supervisor] = :Supervisor, [MSPhone1] = :MSPhone1, [MSPhone2] = :MSPhone2, [MSEmail] = :MSEmail,
    [MSAddress_ID] = :MSAddress_ID, [Notes] = :Notes, [TakeoverDate] = :TakeoverDate, [Floors] = :Floors,
    [AssessedValue] = :AssessedValue, [AssessDate] = :AssessDate,
    [AccRent] = :AccRent, [AccMaint] = :AccMaint, [AccBadDebt] = :AccBadDebt, [AccMisc] = :AccMisc,
    [AccOther1] = :AccOther1, [AccOther2] = :AccOther2,
    [Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = :User
WHERE [ID] = :PID;
