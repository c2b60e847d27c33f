-- procedure: insPropertyOF
-- param: OFID int in
-- param: PID int in
-- param: FD1 bit in
-- param: FD2 varchar(250) in
INSERT INTO [PropertyOptionalFields] ([OptionalFields_ID], [Property_ID], [FieldData1], [FieldData2])
VALUES (:OFID, :PID, :FD1, :FD2);
