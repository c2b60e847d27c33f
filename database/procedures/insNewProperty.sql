-- procedure: insNewProperty
-- param: PNum varchar(20) in
-- param: PName varchar(50) in
-- param: AdID int in
-- param: Active bit in
-- param: SingleUnit smallint in
-- param: RTID int in
-- param: UTID int in
-- param: CoTID int in
-- param: PTID int in
-- param: CID int in
-- param: ClTID int in
-- param: ArID int in
-- param: MID int in
-- param: Takeover datetime in
-- param: Floors tinyint in
-- param: Value currency in
-- param: Assess datetime in
-- param: Supervisor varchar(50) in
-- param: MSPhone1 varchar(20) in
-- param: MSPhone2 varchar(20) in
-- param: MSEmail varchar(50) in
-- param: MSAdID int in
-- param: Notes varchar(500) in
-- param: AccRent varchar(30) in
-- param: AccMaint varchar(30) in
-- param: AccBadDebt varchar(30) in
-- param: AccMisc varchar(30) in
-- param: AccOther1 varchar(30) in
-- param: AccOther2 varchar(30) in
-- param: EnteredBy varchar(20) in
-- param: TwID int in
-- param: PID int out
-- param: Auto varchar(20) out
-- With automatic numbering the counter is advanced first, which locks the row, so two
-- workstations never get the same number; the number is the prefix and at least four digits.
UPDATE [AutoNumber] SET [PropNumber] = [PropNumber] + 1 WHERE [ID] = 1 AND [ANProperty] = 1;
SET :Auto = (SELECT TRIM([PropPrefix]) || CASE WHEN [PropNumber] - 1 < 10 THEN '000' WHEN [PropNumber] - 1 < 100 THEN '00'
        WHEN [PropNumber] - 1 < 1000 THEN '0' ELSE '' END || CAST([PropNumber] - 1 AS VARCHAR(20))
    FROM [AutoNumber] WHERE [ID] = 1 AND [ANProperty] = 1);
INSERT INTO [Property] ([Number], [Name], [Address_ID], [Active], [SingleUnit], [RentalType_ID], [UnitType_ID],
    [ComplexType_ID], [ProgramType_ID], [City_ID], [Town_ID], [ClientType_ID], [Area_ID], [Municipality_ID],
    [TakeoverDate], [Floors], [AssessedValue], [AssessDate], [Supervisor], [MSPhone1], [MSPhone2], [MSEmail],
    [MSAddress_ID], [Notes], [AccRent], [AccMaint], [AccBadDebt], [AccMisc], [AccOther1], [AccOther2],
    [Entered], [EnteredBy])
VALUES (COALESCE(:Auto, :PNum), :PName, :AdID, :Active, :SingleUnit, :RTID, :UTID,
    :CoTID, :PTID, :CID, :TwID, :ClTID, :ArID, :MID,
    :Takeover, :Floors, :Value, :Assess, :Supervisor, :MSPhone1, :MSPhone2, :MSEmail,
    :MSAdID, :Notes, :AccRent, :AccMaint, :AccBadDebt, :AccMisc, :AccOther1, :AccOther2,
    CURRENT_TIMESTAMP, :EnteredBy);
SET :PID = @@IDENTITY;
