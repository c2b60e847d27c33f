-- procedure: insUnitOF
-- param: OFID int in
-- param: UID int in
-- param: FD1 bit in
-- param: FD2 varchar(250) in
INSERT INTO [UnitOptionalFields] ([OptionalFields_ID], [Unit_ID], [FieldData1], [FieldData2])
VALUES (:OFID, :UID, :FD1, :FD2);
