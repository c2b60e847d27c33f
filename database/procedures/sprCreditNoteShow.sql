-- procedure: sprCreditNoteShow
-- param: All bit in
-- param: From datetime in
-- param: To datetime in
-- The credit notes dated from From to To, both days included, oldest first; applied ones only when All is set.
SELECT * FROM [CreditNoteListRows]
WHERE [CreditDate] >= :From AND [CreditDate] <= :To AND (:All <> 0 OR [Applied] = 0)
ORDER BY [CreditDate], [CreditNumber] COLLATE NOCASE, [CreditNumber] COLLATE BINARY;
