-- procedure: sprDefaults
SELECT *
FROM [Defaults]
WHERE [ID] = 1;
