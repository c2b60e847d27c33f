-- This server runs the documents' triggers after the statement, under the row locks of what
-- the statement wrote; a rename at the same time is not guarded here.
SET NOCOUNT ON;
