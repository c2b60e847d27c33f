-- procedure: updCreditNote
-- param: CNDate datetime in
-- param: Amt currency in
-- param: Comment varchar(60) in
-- param: User varchar(20) in
-- param: CNID int in
-- The number of a credit note never changes.
UPDATE [CreditNotes] SET [CreditDate] = :CNDate, [Amount] = :Amt, [Comment] = :Comment,
    [Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = :User
WHERE [ID] = :CNID;
