-- procedure: updUnitOF
-- param: OFID int in
-- param: UID int in
-- param: FD1 bit in
-- param: FD2 varchar(250) in
UPDATE [UnitOptionalFields] SET [FieldData1] = :FD1, [FieldData2] = :FD2
WHERE [OptionalFields_ID] = :OFID AND [Unit_ID] = :UID;
