-- procedure: sprRentPeriodsAll
-- The period columns of sprRentPeriods for every tenancy, each period with its tenancy's keys,
-- a tenancy's periods in the order sprRentPeriods gives them.
SELECT [Tenant_ID], [Unit_ID], [ID] AS [Period_ID], [Rent] AS [PeriodRent], [StartDate], [EndDate], [ProratedFrom]
FROM [UnitRent]
ORDER BY [Tenant_ID], [Unit_ID], [ID];
