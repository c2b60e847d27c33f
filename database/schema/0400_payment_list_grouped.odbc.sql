-- Nothing changes on this server: the payments list's chain of joins stays as it is.
SET NOCOUNT ON;
