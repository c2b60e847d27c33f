#pragma once

#include "common/Messengers.h"

#include <QString>
#include <array>

namespace accounting { class xapiSession; }

// One tax authority of a tax group, with the class chosen for it.
struct TaxAuthorityInfo
{
    QString Authority;
    QString TaxClass;
    bool Taxable = false;
};
// Slots 1 to 5 of a tax group live at indexes 0 to 4.
using TaxAuthorities = std::array<TaxAuthorityInfo, 5>;

// Checks and descriptions of the accounting codes that screens accept, over one session. The
// program and the configuration library each make one with their own session and messenger
// style, so the checks exist once.
//
// Codes are trimmed and read by key, never placed in filter text: an empty code, or one that
// cannot be a value of the key field (blanks inside, quotes, operators, too wide), is simply
// not found. A check that finds nothing shows its "Invalid Entry" box; a description never
// shows one. A failure of the ledger goes to the accounting messenger with the routine's
// location, after which the check answers false without its box.
class AccountingCodes
{
public:
    explicit AccountingCodes(accounting::xapiSession *session, const MessengerStyle &style = Messengers::program(),
                             const QString &locationPrefix = QStringLiteral("modGeneral."));

    // caption receives one blank and the bank's name, or empty text after the box.
    bool Check_BankCode(const QString &bankCode, QString &caption);
    QString Return_BankCodeDesc(const QString &bankCode);

    bool Check_GroupCode(const QString &groupCode);
    QString Return_GroupCodeDesc(const QString &groupCode);
    bool Check_AccountSet(const QString &accountSet);
    QString Return_CustAccountSetDesc(const QString &accountSet);
    bool Check_TermsCode(const QString &termsCode);
    QString Return_TermsCodeDesc(const QString &termsCode);

    bool Check_VendGroupCode(const QString &groupCode);
    QString Return_VendGroupCodeDesc(const QString &groupCode);
    bool Check_VendAccountSet(const QString &accountSet);
    QString Return_VendAccountSetDesc(const QString &accountSet);
    bool Check_VendTermsCode(const QString &termsCode);
    QString Return_VendTermsCodeDesc(const QString &termsCode);

    // The currency of an account set, untrimmed; empty when the set is unknown.
    QString Check_CustCurrencyCode(const QString &accountSet);
    QString Check_VendCurrencyCode(const QString &accountSet);

    // True when the tax group exists in the currency of the account set; false without a box
    // for an empty tax group.
    bool Check_TaxGroup(const QString &taxGroup, const QString &accountSet, bool vendor);
    QString Return_TaxGroupDesc(const QString &taxGroup);

    // False without a box when the authority or the class is empty.
    bool Check_TaxClass(const QString &authority, int classType, int classAxis, const QString &taxClass);
    QString Return_TaxClassDesc(const QString &authority, int classType, int classAxis, const QString &taxClass);

    // Fills Authority and Taxable of every slot of the group; count is the last slot holding an
    // authority. A group that does not exist (or an empty code) gives 0 and leaves the entries.
    void Get_TaxAuthorities(const QString &taxGroup, TaxAuthorities &entries, int &count);

    // The description of a G/L account given with or without its "-" separators.
    QString Return_GLAccountDesc(const QString &account);

    // A customer or vendor group's default account set or terms code; empty when the group or
    // its default is missing. location is the whole location text of the caller.
    QString Return_GroupDefault(const QString &groupCode, bool vendor, bool termsCode, const QString &location);

    // The kinds of code read by a single key field.
    enum class Kind { Bank, Group, AccountSet, Terms, VendGroup, VendAccountSet, VendTerms, TaxGroup, GLAccount };

private:
    class Call;
    bool check(Kind kind, const char *routine, const QString &code);
    QString describe(Kind kind, const char *routine, const QString &code);
    QString currency(Kind kind, const char *routine, const QString &accountSet);
    QString location(const char *routine) const { return m_prefix + QLatin1String(routine); }

    accounting::xapiSession *m_session;
    MessengerStyle m_style;
    QString m_prefix;
};
