-- The rent a tenancy owes is worked out by the program from its periods; the views that
-- wrote the rule in SQL are read by nothing now.
DROP VIEW [RentInForce];
DROP VIEW [RentScheduleMarks];
DROP VIEW [RentSchedulePeriods];
