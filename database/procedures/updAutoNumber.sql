-- procedure: updAutoNumber
-- param: ANApplicant tinyint in
-- param: ApplPrefix varchar(4) in
-- param: ApplNumber int in
-- param: ANTenant tinyint in
-- param: TentPrefix varchar(4) in
-- param: TentNumber int in
-- param: ANProperty tinyint in
-- param: PropPrefix varchar(4) in
-- param: PropNumber int in
-- param: ANCharge tinyint in
-- param: ChaPrefix varchar(4) in
-- param: ChaNumber int in
-- param: ANPayment tinyint in
-- param: PayPrefix varchar(4) in
-- param: PayNumber int in
-- param: ANPrepay tinyint in
-- param: PrepayPrefix varchar(4) in
-- param: PrepayNumber int in
-- param: ANCredit tinyint in
-- param: CreditPrefix varchar(4) in
-- param: CreditNumber int in
-- A number handed out since the dialog read the row is never taken back while the prefix
-- stays the same, so no number can be given twice. An empty prefix may arrive as Null.
UPDATE [AutoNumber] SET
    [ANApplicant] = :ANApplicant,
    [ApplNumber] = CASE WHEN UPPER(TRIM([ApplPrefix])) = UPPER(COALESCE(TRIM(:ApplPrefix), '')) AND [ApplNumber] > CAST(:ApplNumber AS INTEGER)
        THEN [ApplNumber] ELSE CAST(:ApplNumber AS INTEGER) END,
    [ApplPrefix] = COALESCE(TRIM(:ApplPrefix), ''),
    [ANTenant] = :ANTenant,
    [TentNumber] = CASE WHEN UPPER(TRIM([TentPrefix])) = UPPER(COALESCE(TRIM(:TentPrefix), '')) AND [TentNumber] > CAST(:TentNumber AS INTEGER)
        THEN [TentNumber] ELSE CAST(:TentNumber AS INTEGER) END,
    [TentPrefix] = COALESCE(TRIM(:TentPrefix), ''),
    [ANProperty] = :ANProperty,
    [PropNumber] = CASE WHEN UPPER(TRIM([PropPrefix])) = UPPER(COALESCE(TRIM(:PropPrefix), '')) AND [PropNumber] > CAST(:PropNumber AS INTEGER)
        THEN [PropNumber] ELSE CAST(:PropNumber AS INTEGER) END,
    [PropPrefix] = COALESCE(TRIM(:PropPrefix), ''),
    [ANCharge] = :ANCharge,
    [ChaNumber] = CASE WHEN UPPER(TRIM([ChaPrefix])) = UPPER(COALESCE(TRIM(:ChaPrefix), '')) AND [ChaNumber] > CAST(:ChaNumber AS INTEGER)
        THEN [ChaNumber] ELSE CAST(:ChaNumber AS INTEGER) END,
    [ChaPrefix] = COALESCE(TRIM(:ChaPrefix), ''),
    [ANPayment] = :ANPayment,
    [PayNumber] = CASE WHEN UPPER(TRIM([PayPrefix])) = UPPER(COALESCE(TRIM(:PayPrefix), '')) AND [PayNumber] > CAST(:PayNumber AS INTEGER)
        THEN [PayNumber] ELSE CAST(:PayNumber AS INTEGER) END,
    [PayPrefix] = COALESCE(TRIM(:PayPrefix), ''),
    [ANPrepay] = :ANPrepay,
    [PrePayNumber] = CASE WHEN UPPER(TRIM([PrepayPrefix])) = UPPER(COALESCE(TRIM(:PrepayPrefix), '')) AND [PrePayNumber] > CAST(:PrepayNumber AS INTEGER)
        THEN [PrePayNumber] ELSE CAST(:PrepayNumber AS INTEGER) END,
    [PrepayPrefix] = COALESCE(TRIM(:PrepayPrefix), ''),
    [ANCredit] = :ANCredit,
    [CreditNumber] = CASE WHEN UPPER(TRIM([CreditPrefix])) = UPPER(COALESCE(TRIM(:CreditPrefix), '')) AND [CreditNumber] > CAST(:CreditNumber AS INTEGER)
        THEN [CreditNumber] ELSE CAST(:CreditNumber AS INTEGER) END,
    [CreditPrefix] = COALESCE(TRIM(:CreditPrefix), '')
WHERE [ID] = 1;
