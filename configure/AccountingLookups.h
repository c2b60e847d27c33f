#pragma once

#include <QString>
#include <array>

// One tax authority of the tenants' tax group, with the class chosen for it.
struct TaxAuthorityInfo
{
    QString Authority;
    QString TaxClass;
    bool Taxable = false;
};
// Slots 1 to 5 of a tax group live at indexes 0 to 4.
using TaxAuthorities = std::array<TaxAuthorityInfo, 5>;

// Checks and descriptions of the accounting codes typed on the Defaults dialog, through the
// library's session. Codes are trimmed, never changed in case, and never read as filter text:
// a code that cannot be one (blanks, operators, too long) or an empty one is simply not found.
// The checks show their own "Invalid Entry" box when a code is not found; the descriptions never
// show a box. A locked ledger repeats the failed step up to three times per call.
QString Check_CustCurrencyCode(const QString &accountSet);
QString Check_VendCurrencyCode(const QString &accountSet);
QString Return_TaxGroupDesc(const QString &taxGroup);
QString Return_TermsCodeDesc(const QString &termsCode);
QString Return_VendTermsCodeDesc(const QString &termsCode);
bool Check_TaxGroup(const QString &taxGroup, const QString &accountSet, bool vendor);
bool Check_TermsCode(const QString &termsCode);
bool Check_VendTermsCode(const QString &termsCode);
QString Return_CustAccountSetDesc(const QString &accountSet);
QString Return_VendAccountSetDesc(const QString &accountSet);
bool Check_AccountSet(const QString &accountSet);
bool Check_VendAccountSet(const QString &accountSet);
bool Check_GroupCode(const QString &groupCode);
bool Check_VendGroupCode(const QString &groupCode);
QString Return_GroupCodeDesc(const QString &groupCode);
QString Return_VendGroupCodeDesc(const QString &groupCode);
// caption receives one blank and the bank's name, or empty text after the box.
bool Check_BankCode(const QString &bankCode, QString &caption);
QString Return_BankCodeDesc(const QString &bankCode);
QString Return_TaxClassDesc(const QString &authority, int classType, int classAxis, const QString &taxClass);
bool Check_TaxClass(const QString &authority, int classType, int classAxis, const QString &taxClass);
// Fills Authority and Taxable of the slots the group has; count is the last slot present, 0 for
// a group that does not exist (its entries are then left alone).
void Get_TaxAuthorities(const QString &taxGroup, TaxAuthorities &entries, int &count);

// A group's default account set or terms code ("IDACCTSET"/"CODETERM" of a customer group,
// "ACCTSETID"/"TERMCODE" of a vendor group); empty when the group or its default is missing.
QString Return_GroupDefault(const QString &groupCode, bool vendor, bool termsCode, const QString &location);
