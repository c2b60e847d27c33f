/*
 * Checks accounting codes against the ledger and fetches the descriptions, currencies and defaults
 * that go with them. Most public routines only pick a row of a table and hand it to check,
 * describe or currency, which open the ledger view, read one record by its key and close the view
 * again. Each routine makes its own Call, and the ledger steps that can fail go through Call::run,
 * which reports a failure and may repeat the step. Call also remembers whether a step was given
 * up: that separates a ledger that could not answer, already reported, from a code that does not
 * exist, which gets the "Invalid Entry" box.
 */
#include "common/AccountingCodes.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Errors.h"

#include <QList>
#include <QPair>
#include <memory>

using accounting::xapiView;

namespace {

// What a lookup needs to know about one kind of code: the view and its module, the key field, and
// the field that holds the description. Views name their fields differently, for instance NAME for
// a bank but TEXTDESC for a customer group, so nothing here can be derived from the kind.
struct KindInfo
{
    const char *view;
    const char *module;
    const char *key;
    const char *description;
    const char *what;       // as the "Invalid Entry" box names it
};

// The kind's numeric value is the index, so the rows must stand in the order in which Kind
// declares its values, and a new kind needs its row at the same position. The table is static, so
// the reference stays valid.
const KindInfo &info(AccountingCodes::Kind kind)
{
    static const KindInfo table[] = {
        {"BK0001", "BK", "BANK", "NAME", "Bank Code"},
        {"AR0025", "AR", "IDGRP", "TEXTDESC", "Group Code"},
        {"AR0013", "AR", "IDACCTSET", "TEXTDESC", "Account Set"},
        {"AR0016", "AR", "CODETERM", "TEXTDESC", "Terms Code"},
        {"AP0016", "AP", "GROUPID", "DESCRIPTN", "Group Code"},
        {"AP0006", "AP", "ACCTSET", "TEXTDESC", "Account Set"},
        {"AP0012", "AP", "TERMSCODE", "CODEDESC", "Terms Code"},
        {"TX0003", "TX", "GROUPID", "DESC", "Tax Group"},
        {"GL0001", "GL", "ACCTID", "ACCTDESC", "G/L Account"},
    };
    return table[static_cast<int>(kind)];
}

// Shows a message of three lines. The name is filled into the first line before the others are
// added, so a percent sign in those is left as it is.
void invalidEntry(const QString &what, const QString &secondLine, const QString &thirdLine)
{
    Dialogs::message(QStringLiteral("The %1 that was entered is not a valid\r\n").arg(what) + secondLine
                         + QStringLiteral("\r\n") + thirdLine,
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Entry"));
}

// Both markers are filled by the one arg call: for "Bank Code" the second line reads "Accounting
// Bank Code. Please re-enter the Bank Code".
void invalidCode(const QString &what)
{
    invalidEntry(what, QStringLiteral("Accounting %1. Please re-enter the %1").arg(what),
                 QStringLiteral("or use the finder."));
}

}

// One routine's calls into the ledger: a failed step goes to the accounting messenger, which
// may ask (for a locked ledger) to run it again.
class AccountingCodes::Call
{
public:
    // Lives on the stack of one routine, so the retry count and the failure flag start afresh for
    // each. It keeps a reference to its owner and must not outlive it.
    Call(const AccountingCodes &owner, const QString &location) : m_owner(owner), m_location(location) {}

    // Runs a step until it succeeds or the messenger declines another try. The step may therefore
    // run several times and has to be repeatable; the callers keep each one to a single ledger
    // call. False means that the failure has already been reported.
    template<class Step>
    bool run(Step step)
    {
        for (;;) {
            // Looked up again on every pass, so a session that ended while a message was up is
            // noticed before the step uses it.
            accounting::xapiSession *session = m_owner.m_session;
            if (!session || !session->isSignedOn()) {
                ErrorMessenger(data::GenericFailure, QStringLiteral("There is no accounting session."), m_location,
                               m_owner.m_style);
                m_failed = true;
                return false;
            }
            if (step())
                return true;
            // Taken straight after the step, before anything else can use the session. A step may
            // fail without leaving an error number, and GenericFailure is passed in its place.
            const data::Error error = session->lastError();
            if (!ErrorACCPAC(error.number ? error.number : data::GenericFailure, error.description, m_location,
                             &session->errors(), m_owner.m_style, m_retry)) {
                m_failed = true;
                return false;
            }
            // Counted over the whole routine and not per step: one repeat while opening and one
            // while reading make 2 for the next failure.
            ++m_retry;
        }
    }

    // The result of run is not needed here, because the pointer is null exactly when the step was
    // given up.
    std::unique_ptr<xapiView> open(const char *view, const char *module)
    {
        std::unique_ptr<xapiView> opened;
        run([&] {
            opened = m_owner.m_session->openView(QLatin1String(view), QLatin1String(module));
            return opened != nullptr;
        });
        return opened;
    }

    // Reads the record whose key fields hold these values; not found is an answer, not a failure.
    bool read(xapiView &view, const QList<QPair<QString, QVariant>> &keys, bool &found)
    {
        // Cleared first, so that every early return leaves it false. The return value says whether
        // the ledger answered, and found says what it answered.
        found = false;
        if (!run([&] { return view.init(); }))
            return false;
        // Each field is a step of its own, so a repeat puts only that field again and keeps those
        // already set.
        for (const auto &key : keys) {
            if (!run([&] { return view.putNoVerify(key.first, key.second); }))
                return false;
        }
        // A read that returns false can mean two things. With error number 0 the record does not
        // exist, and the step counts as done; any other number is a real failure and goes to the
        // messenger.
        return run([&] {
            found = view.read();
            return found || m_owner.m_session->lastError().number == 0;
        });
    }

    // Opens the view and reads one code by its key field; the view stays open for its fields.
    std::unique_ptr<xapiView> readCode(const KindInfo &kind, const QString &code, bool &found)
    {
        found = false;
        auto view = open(kind.view, kind.module);
        const QString key = QLatin1String(kind.key);
        // An empty code, or one the key field cannot take, is not sent to the ledger. The view
        // comes back open with found false and no failure recorded, so the caller treats the code
        // as one that does not exist.
        if (!view || code.isEmpty() || !view->acceptsCode(key, code))
            return view;
        // Callers pass the code already trimmed, and the key read back is trimmed here, so a
        // stored "MAIN  " matches a request for "main".
        if (read(*view, {{key, code}}, found))
            // The ledger compares codes without regard to case; the record must be the one asked for.
            found = found && view->value(key).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0;
        else
            found = false;
        return view;
    }

    // Stays true once a step has been given up. Callers test it before showing "Invalid Entry", so
    // that the user does not get a second box for the same failure.
    bool failed() const { return m_failed; }

private:
    const AccountingCodes &m_owner;
    QString m_location;
    int m_retry = 0;
    bool m_failed = false;
};

AccountingCodes::AccountingCodes(accounting::xapiSession *session, const MessengerStyle &style,
                                 const QString &locationPrefix)
    : m_session(session), m_style(style), m_prefix(locationPrefix)
{
}

// Tells whether the ledger has the code. A blank code is false without a message and without
// opening a view; an unknown code is false with the "Invalid Entry" box.
bool AccountingCodes::check(Kind kind, const char *routine, const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return false;
    Call call(*this, location(routine));
    bool found = false;
    if (auto view = call.readCode(info(kind), trimmed, found))
        view->close();
    if (!found && !call.failed())
        invalidCode(QLatin1String(info(kind).what));
    return found;
}

// Returns the code's description and shows no "Invalid Entry" box. An empty result can mean a
// blank code, an unknown one, a failed read or a record without a description.
QString AccountingCodes::describe(Kind kind, const char *routine, const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return QString();
    Call call(*this, location(routine));
    bool found = false;
    auto view = call.readCode(info(kind), trimmed, found);
    // The field is taken while the view is still open and on the record just read. When found is
    // true the view is not null, so it needs no test of its own.
    const QString description =
        found ? view->value(QLatin1String(info(kind).description)).toString().trimmed() : QString();
    if (view)
        view->close();
    return description;
}

// Returns the account set's currency as the ledger stores it, untrimmed, or an empty string if the
// set is not found. Comparing it with another code needs a trim first, as Check_TaxGroup does.
QString AccountingCodes::currency(Kind kind, const char *routine, const QString &accountSet)
{
    Call call(*this, location(routine));
    bool found = false;
    auto view = call.readCode(info(kind), accountSet.trimmed(), found);
    // The vendor and customer account sets spell this field differently; every kind but
    // VendAccountSet gets the second spelling.
    const char *field = kind == Kind::VendAccountSet ? "CURRCODE" : "CURNCODE";
    const QString value = found ? view->value(QLatin1String(field)).toString() : QString();
    if (view)
        view->close();
    return value;
}

// Besides the answer it sets the caption: a space and the bank's name when the code exists, empty
// in every other case, a failed read included. Unlike check, it shows the "Invalid Entry" box for
// a blank code too.
bool AccountingCodes::Check_BankCode(const QString &bankCode, QString &caption)
{
    // A blank bank code goes to the ledger like any other: the payment screen tests for it first.
    Call call(*this, location("Check_BankCode"));
    bool found = false;
    auto view = call.readCode(info(Kind::Bank), bankCode.trimmed(), found);
    if (found)
        caption = QLatin1Char(' ') + view->value(QStringLiteral("NAME")).toString().trimmed();
    if (view)
        view->close();
    if (!found) {
        if (!call.failed())
            invalidCode(QStringLiteral("Bank Code"));
        caption.clear();
    }
    return found;
}

// This and the routines below fix only the kind and the name under which a failure is reported.
// The name is plain text, so it has to be changed by hand when a method is renamed.
QString AccountingCodes::Return_BankCodeDesc(const QString &c) { return describe(Kind::Bank, "Return_BankCodeDesc", c); }
bool AccountingCodes::Check_GroupCode(const QString &c) { return check(Kind::Group, "Check_GroupCode", c); }
QString AccountingCodes::Return_GroupCodeDesc(const QString &c) { return describe(Kind::Group, "Return_GroupCodeDesc", c); }
bool AccountingCodes::Check_AccountSet(const QString &c) { return check(Kind::AccountSet, "Check_AccountSet", c); }
QString AccountingCodes::Return_CustAccountSetDesc(const QString &c)
{
    return describe(Kind::AccountSet, "Return_CustAccountSetDesc", c);
}
bool AccountingCodes::Check_TermsCode(const QString &c) { return check(Kind::Terms, "Check_TermsCode", c); }
QString AccountingCodes::Return_TermsCodeDesc(const QString &c) { return describe(Kind::Terms, "Return_TermsCodeDesc", c); }
bool AccountingCodes::Check_VendGroupCode(const QString &c) { return check(Kind::VendGroup, "Check_VendGroupCode", c); }
QString AccountingCodes::Return_VendGroupCodeDesc(const QString &c)
{
    return describe(Kind::VendGroup, "Return_VendGroupCodeDesc", c);
}
bool AccountingCodes::Check_VendAccountSet(const QString &c) { return check(Kind::VendAccountSet, "Check_VendAccountSet", c); }
QString AccountingCodes::Return_VendAccountSetDesc(const QString &c)
{
    return describe(Kind::VendAccountSet, "Return_VendAccountSetDesc", c);
}
bool AccountingCodes::Check_VendTermsCode(const QString &c) { return check(Kind::VendTerms, "Check_VendTermsCode", c); }
QString AccountingCodes::Return_VendTermsCodeDesc(const QString &c)
{
    return describe(Kind::VendTerms, "Return_VendTermsCodeDesc", c);
}
QString AccountingCodes::Check_CustCurrencyCode(const QString &s) { return currency(Kind::AccountSet, "Check_CustCurrencyCode", s); }
QString AccountingCodes::Check_VendCurrencyCode(const QString &s)
{
    return currency(Kind::VendAccountSet, "Check_VendCurrencyCode", s);
}
QString AccountingCodes::Return_TaxGroupDesc(const QString &c) { return describe(Kind::TaxGroup, "Return_TaxGroupDesc", c); }
// The ledger keys an account without its separators.
QString AccountingCodes::Return_GLAccountDesc(const QString &a)
{
    return describe(Kind::GLAccount, "Return_GLAccountDesc", Remove_Hyphens(a));
}

// A tax group fits when it exists and its currency is that of the account set, without regard to
// case: a group in CAD fits a set in CAD and not one in USD. A blank group is false without a
// message.
bool AccountingCodes::Check_TaxGroup(const QString &taxGroup, const QString &accountSet, bool vendor)
{
    const QString group = taxGroup.trimmed();
    if (group.isEmpty())
        return false;
    // This lookup has a Call of its own and closes its view before the tax group's view is opened.
    const QString wanted = (vendor ? Check_VendCurrencyCode(accountSet) : Check_CustCurrencyCode(accountSet)).trimmed();
    Call call(*this, location("Check_TaxGroup"));
    bool fits = false;
    // An account set without a currency (unknown) fits no tax group.
    if (!wanted.isEmpty()) {
        bool found = false;
        auto view = call.readCode(info(Kind::TaxGroup), group, found);
        fits = found
               && view->value(QStringLiteral("SRCCURN")).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
        if (view)
            view->close();
    }
    // One text covers both an unknown tax group and one in another currency.
    if (!fits && !call.failed())
        invalidEntry(QStringLiteral("Tax Group"), QStringLiteral("Accounting Tax Group for the current Account Set. Please"),
                     QStringLiteral("re-enter the Tax Group or use the finder."));
    return fits;
}

namespace {

// A tax class is a number in the ledger; anything else is not a class.
bool classNumber(const QString &taxClass, int &number)
{
    bool ok = false;
    number = taxClass.toInt(&ok);
    // toInt takes a leading sign, so "+2" would pass as class 2. The extra tests leave only
    // unsigned numbers: "2" is a class, "+2", "-1" and "A" are not.
    return ok && !taxClass.contains(QLatin1Char('+')) && !taxClass.contains(QLatin1Char('-'));
}

}

// A tax class is found by four key fields together, so readCode, which knows a single key, does
// not serve here. The rules are those of check: blank input is false without a message, and an
// unknown class gets the box.
bool AccountingCodes::Check_TaxClass(const QString &authority, int classType, int classAxis, const QString &taxClass)
{
    const QString a = authority.trimmed();
    const QString c = taxClass.trimmed();
    if (a.isEmpty() || c.isEmpty())
        return false;
    Call call(*this, location("Check_TaxClass"));
    bool found = false;
    if (auto view = call.open("TX0001", "TX")) {
        int number = 0;
        // The class must be a number before anything is put into the view, since the number itself
        // is part of the key. After the read, the record's class and authority are compared with
        // those asked for, and any mismatch counts as not found.
        if (classNumber(c, number) && view->acceptsCode(QStringLiteral("AUTHORITY"), a)
            && call.read(*view, {{QStringLiteral("AUTHORITY"), a}, {QStringLiteral("CLASSTYPE"), classType},
                                 {QStringLiteral("CLASSAXIS"), classAxis}, {QStringLiteral("CLASS"), number}},
                         found))
            found = found && view->value(QStringLiteral("CLASS")).toInt() == number
                    && view->value(QStringLiteral("AUTHORITY")).toString().trimmed().compare(a, Qt::CaseInsensitive) == 0;
        else
            found = false;
        view->close();
    }
    if (!found && !call.failed())
        invalidCode(QStringLiteral("Tax Class"));
    return found;
}

// The quiet counterpart of Check_TaxClass: the same four-part key, but a class that is not a
// number or not in the ledger just gives an empty description.
QString AccountingCodes::Return_TaxClassDesc(const QString &authority, int classType, int classAxis,
                                             const QString &taxClass)
{
    const QString a = authority.trimmed();
    const QString c = taxClass.trimmed();
    if (a.isEmpty() || c.isEmpty())
        return QString();
    Call call(*this, location("Return_TaxClassDesc"));
    auto view = call.open("TX0001", "TX");
    if (!view)
        return QString();
    QString description;
    int number = 0;
    bool found = false;
    if (classNumber(c, number) && view->acceptsCode(QStringLiteral("AUTHORITY"), a)
        && call.read(*view, {{QStringLiteral("AUTHORITY"), a}, {QStringLiteral("CLASSTYPE"), classType},
                             {QStringLiteral("CLASSAXIS"), classAxis}, {QStringLiteral("CLASS"), number}},
                     found)
        && found && view->value(QStringLiteral("CLASS")).toInt() == number)
        description = view->value(QStringLiteral("DESC")).toString().trimmed();
    view->close();
    return description;
}

// Fills the entries from the tax group's five numbered authority fields, so the array must hold at
// least five. For a blank or unknown group, or a failed read, the count is 0 and the entries keep
// whatever they held, so callers must go by the count.
void AccountingCodes::Get_TaxAuthorities(const QString &taxGroup, TaxAuthorities &entries, int &count)
{
    count = 0;
    const QString group = taxGroup.trimmed();
    if (group.isEmpty())
        return;
    Call call(*this, location("Get_TaxAuthorities"));
    bool found = false;
    auto view = call.readCode(info(Kind::TaxGroup), group, found);
    if (found) {
        for (int n = 1; n <= 5; ++n) {
            // The ledger numbers its fields from 1 and the array from 0: AUTHORITY1 goes to
            // entries[0].
            TaxAuthorityInfo &entry = entries[n - 1];
            const QString authority = view->value(QStringLiteral("AUTHORITY%1").arg(n)).toString().trimmed();
            entry.Authority = authority;
            entry.Taxable = !authority.isEmpty() && view->value(QStringLiteral("TAXABLE%1").arg(n)).toBool();
            // The count is the position of the last authority present, not how many there are.
            // With fields 1 and 3 filled it is 3, and the second entry is blank and not taxable.
            if (!authority.isEmpty())
                count = n;
        }
    }
    if (view)
        view->close();
}

// Returns the default terms code or account set stored with a group, or an empty string if the
// group is blank, unknown or could not be read. The location for messages comes from the caller as
// it stands, without the location() call the other routines make.
QString AccountingCodes::Return_GroupDefault(const QString &groupCode, bool vendor, bool termsCode,
                                             const QString &where)
{
    const QString group = groupCode.trimmed();
    if (group.isEmpty())
        return QString();
    Call call(*this, where);
    bool found = false;
    auto view = call.readCode(info(vendor ? Kind::VendGroup : Kind::Group), group, found);
    QString value;
    if (found) {
        // Two choices give four fields: a vendor group's terms code is in TERMCODE and its account
        // set in ACCTSETID; for the other groups they are in CODETERM and IDACCTSET.
        const char *field = vendor ? (termsCode ? "TERMCODE" : "ACCTSETID") : (termsCode ? "CODETERM" : "IDACCTSET");
        value = view->value(QLatin1String(field)).toString().trimmed();
    }
    if (view)
        view->close();
    return value;
}
