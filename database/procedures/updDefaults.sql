-- procedure: updDefaults
-- param: G_AccMethod smallint in
-- param: G_Option smallint in
-- param: G_DateFormat int in
-- param: G_AutoSave smallint in
-- param: G_Province_ID int in
-- param: G_Country_ID int in
-- param: G_PrintExport smallint in
-- param: A_AutoDate smallint in
-- param: A_OfferDays smallint in
-- param: A_Mapping smallint in
-- param: A_EditDT smallint in
-- param: T_APGroupCode varchar(20) in
-- param: T_APAccountSet varchar(20) in
-- param: T_APTermsCode varchar(20) in
-- param: T_APTaxGroup varchar(20) in
-- param: T_APCustType smallint in
-- param: T_TaxClass1 varchar(20) in
-- param: T_TaxClass2 varchar(20) in
-- param: T_TaxClass3 varchar(20) in
-- param: T_TaxClass4 varchar(20) in
-- param: T_TaxClass5 varchar(20) in
-- param: U_ChangeMktRents smallint in
-- param: B_OtAcc1 smallint in
-- param: B_OA1Name varchar(20) in
-- param: B_OtAcc2 smallint in
-- param: B_OA2Name varchar(20) in
-- param: B_UsePropGL smallint in
-- param: P_RentDays smallint in
-- param: P_RentRevAcct smallint in
-- param: C_ChargeDays smallint in
-- param: C_OpenBal int in
-- param: C_RevAccount smallint in
-- param: P_RentPay int in
-- param: P_RentPrepay int in
-- param: P_PDCPayment_ID int in
-- param: P_PAPPayment_ID int in
-- param: P_OpenBal int in
-- param: P_AutoPrepay smallint in
-- param: C_CreditRevAcct smallint in
-- param: G_DeducSingle currency in
-- param: G_DeducOther currency in
-- param: G_Imputed double in
-- param: G_Ammortize currency in
-- param: I_Batch smallint in
-- param: I_BaPost smallint in
-- param: I_BaDesc varchar(60) in
-- param: I_BaBank varchar(20) in
-- param: I_BaDup smallint in
-- param: R_Batch smallint in
-- param: R_BaPost smallint in
-- param: R_BaDesc varchar(60) in
-- param: R_BaBank varchar(20) in
-- param: R_BaMulti smallint in
-- param: R_BaDup smallint in
-- param: M_UseMaintenance smallint in
-- param: M_LinkSAPO smallint in
-- param: M_AutoSave smallint in
-- param: V_NewVendors smallint in
-- param: V_Mapping smallint in
-- param: V_Edit smallint in
-- param: V_GroupCode varchar(20) in
-- param: V_AccountSet varchar(20) in
-- param: V_TermsCode varchar(20) in
-- param: V_TaxGroup varchar(20) in
-- param: JI_Batch smallint in
-- param: JI_BaPost smallint in
-- param: JI_BaDesc varchar(60) in
-- param: JI_BaBank varchar(20) in
-- param: JI_BaDup smallint in
-- param: JP_Batch smallint in
-- param: JP_BaDesc varchar(60) in
-- param: JP_BaBank varchar(20) in
-- param: JP_BaDup smallint in
-- The accounting method is chosen once; a saved 0 or 1 is never replaced.
UPDATE [Defaults] SET
    [G_AccMethod] = CASE WHEN [G_AccMethod] IN (0, 1) THEN [G_AccMethod] ELSE CAST(:G_AccMethod AS SMALLINT) END,
    [G_Option] = :G_Option,
    [G_DateFormat] = :G_DateFormat,
    [G_AutoSave] = :G_AutoSave,
    [G_Province_ID] = :G_Province_ID,
    [G_Country_ID] = :G_Country_ID,
    [G_PrintExport] = :G_PrintExport,
    [A_AutoDate] = :A_AutoDate,
    [A_OfferDays] = :A_OfferDays,
    [A_Mapping] = :A_Mapping,
    [A_EditDT] = :A_EditDT,
    [T_APGroupCode] = :T_APGroupCode,
    [T_APAccountSet] = :T_APAccountSet,
    [T_APTermsCode] = :T_APTermsCode,
    [T_APTaxGroup] = :T_APTaxGroup,
    [T_APCustType] = :T_APCustType,
    [T_TaxClass1] = :T_TaxClass1,
    [T_TaxClass2] = :T_TaxClass2,
    [T_TaxClass3] = :T_TaxClass3,
    [T_TaxClass4] = :T_TaxClass4,
    [T_TaxClass5] = :T_TaxClass5,
    [U_ChangeMktRents] = :U_ChangeMktRents,
    [B_OtAcc1] = :B_OtAcc1,
    [B_OA1Name] = :B_OA1Name,
    [B_OtAcc2] = :B_OtAcc2,
    [B_OA2Name] = :B_OA2Name,
    [B_UsePropGL] = :B_UsePropGL,
    [P_RentDays] = :P_RentDays,
    [P_RentRevAcct] = :P_RentRevAcct,
    [C_ChargeDays] = :C_ChargeDays,
    [C_OpenBal] = :C_OpenBal,
    [C_RevAccount] = :C_RevAccount,
    [P_RentPay] = :P_RentPay,
    [P_RentPrepay] = :P_RentPrepay,
    [P_PDCPayment_ID] = :P_PDCPayment_ID,
    [P_PAPPayment_ID] = :P_PAPPayment_ID,
    [P_OpenBal] = :P_OpenBal,
    [P_AutoPrepay] = :P_AutoPrepay,
    [C_CreditRevAcct] = :C_CreditRevAcct,
    [G_DeducSingle] = :G_DeducSingle,
    [G_DeducOther] = :G_DeducOther,
    [G_Imputed] = :G_Imputed,
    [G_Ammortize] = :G_Ammortize,
    [I_Batch] = :I_Batch,
    [I_BaPost] = :I_BaPost,
    [I_BaDesc] = :I_BaDesc,
    [I_BaBank] = :I_BaBank,
    [I_BaDup] = :I_BaDup,
    [R_Batch] = :R_Batch,
    [R_BaPost] = :R_BaPost,
    [R_BaDesc] = :R_BaDesc,
    [R_BaBank] = :R_BaBank,
    [R_BaMulti] = :R_BaMulti,
    [R_BaDup] = :R_BaDup,
    [M_UseMaintenance] = :M_UseMaintenance,
    [M_LinkSAPO] = :M_LinkSAPO,
    [M_AutoSave] = :M_AutoSave,
    [V_NewVendors] = :V_NewVendors,
    [V_Mapping] = :V_Mapping,
    [V_Edit] = :V_Edit,
    [V_GroupCode] = :V_GroupCode,
    [V_AccountSet] = :V_AccountSet,
    [V_TermsCode] = :V_TermsCode,
    [V_TaxGroup] = :V_TaxGroup,
    [JI_Batch] = :JI_Batch,
    [JI_BaPost] = :JI_BaPost,
    [JI_BaDesc] = :JI_BaDesc,
    [JI_BaBank] = :JI_BaBank,
    [JI_BaDup] = :JI_BaDup,
    [JP_Batch] = :JP_Batch,
    [JP_BaDesc] = :JP_BaDesc,
    [JP_BaBank] = :JP_BaBank,
    [JP_BaDup] = :JP_BaDup
WHERE [ID] = 1;
