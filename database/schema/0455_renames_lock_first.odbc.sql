-- Nothing changes on this server: its triggers set the names after each statement, as before.
SET NOCOUNT ON;
