-- procedure: updPropertyOF
-- param: OFID int in
-- param: PID int in
-- param: FD1 bit in
-- param: FD2 varchar(250) in
UPDATE [PropertyOptionalFields] SET [FieldData1] = :FD1, [FieldData2] = :FD2
WHERE [OptionalFields_ID] = :OFID AND [Property_ID] = :PID;
