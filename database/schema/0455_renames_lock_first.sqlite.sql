-- Nothing changes here: SQLite's writers take the whole database in turn.
SET NOCOUNT ON;
