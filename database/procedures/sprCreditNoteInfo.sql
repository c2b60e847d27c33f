-- procedure: sprCreditNoteInfo
-- param: IID int in
SELECT [CreditNumber] AS [InvNum], [CreditDate] AS [InvDate], [Amount]
FROM [CreditNotes]
WHERE [ID] = :IID;
