/*
 * Looks up codes in the accounting ledger for the configuration screens: whether a code exists,
 * its description, its currency, a group's defaults and a tax group's authorities. A public
 * function trims its code and hands view, module and field names to a shared helper, or does the
 * same steps itself. The helpers open a view through a LedgerCall, put the key, read the record,
 * take the fields and close the view. LedgerCall reports ledger failures itself, so the checks
 * show their invalid-entry box only when it has not failed.
 */
#include "configure/AccountingLookups.h"

#include "common/DialogService.h"
#include "configure/modGeneral.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"

#include <QList>
#include <QPair>
#include <memory>

using accounting::xapiView;

namespace {

// One routine's calls into the ledger, sharing the routine's retry counter: a failed step goes
// to the accounting box, and a locked ledger has it run again, at most three times per call.
class LedgerCall
{
public:
    explicit LedgerCall(const QString &location) : m_location(location) {}

    // Repeats the step until it succeeds or the accounting box declines another try. The step may
    // therefore run several times and must be repeatable; it signals failure by returning false,
    // and its error is taken from the session straight afterwards.
    template<class Step>
    bool run(Step step)
    {
        for (;;) {
            // Tested on every turn, since both the step and the reading of its error go through
            // the session pointer.
            if (!m_objSession) {
                cfgErrorMessenger(data::GenericFailure, QStringLiteral("There is no accounting session."), m_location);
                m_failed = true;
                return false;
            }
            if (step())
                return true;
            const data::Error error = m_objSession->lastError();
            // A step can fail while the session holds error number 0; the generic number is put in
            // its place so that the box still gets a failure.
            if (!cfgErrorACCPAC(error.number ? error.number : data::GenericFailure, error.description, m_location,
                                m_retry)) {
                m_failed = true;
                return false;
            }
            ++m_retry;
        }
    }

    std::unique_ptr<xapiView> open(const char *view, const char *module)
    {
        // The result of run is not needed here: a null view already tells the caller that opening
        // failed and was reported.
        std::unique_ptr<xapiView> opened;
        run([&] {
            opened = m_objSession->openView(QLatin1String(view), QLatin1String(module));
            return opened != nullptr;
        });
        return opened;
    }

    // Reads the record whose key fields hold the values given; found only when it exists.
    bool read(xapiView &view, const QList<QPair<QString, QVariant>> &keys, bool &found)
    {
        found = false;
        // All key fields are put before the read, since the record is found by the values the view
        // then holds. A field that cannot be put ends the call before anything is read.
        for (const auto &key : keys) {
            if (!run([&] { return view.putNoVerify(key.first, key.second); }))
                return false;
        }
        // A read that finds nothing while the session's error number is 0 means there is no such
        // record. That counts as a successful step with found false, so a missing code causes
        // neither a retry nor an accounting box.
        return run([&] {
            found = view.read();
            return found || m_objSession->lastError().number == 0;
        });
    }

    // A failure was reported: the caller answers "not found" without its own box.
    bool failed() const { return m_failed; }

private:
    QString m_location;
    // Not reset between steps: if opening the view took two retries, the put that follows starts
    // with the counter at 2.
    int m_retry = 0;
    // Stays set once a step has failed, so it can be asked after the view is closed.
    bool m_failed = false;
};

QString location(const char *routine)
{
    return QStringLiteral("modGeneral.") + QLatin1String(routine);
}

// Opens the view and reads the code by its key; the view stays open for its fields when found.
// A code that cannot be a value of the key field is not found without asking the ledger.
std::unique_ptr<xapiView> readCode(LedgerCall &call, const char *viewId, const char *module, const char *keyField,
                                   const QString &code, bool &found)
{
    // A null result means that opening failed; otherwise the caller gets the view even when found
    // is false, and has to close it in both cases.
    found = false;
    auto view = call.open(viewId, module);
    if (!view)
        return nullptr;
    const QString key = QLatin1String(keyField);
    if (code.isEmpty() || !view->acceptsCode(key, code))
        return view;
    if (!call.read(*view, {{key, code}}, found))
        found = false;
    // The ledger compares codes without regard to case; the record must be the one asked for.
    found = found && view->value(key).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0;
    return view;
}

// Gives an empty text for a blank code, an unknown code and a failed call alike. An unknown code
// brings up no box here, which is what separates this from check.
QString describe(const char *routine, const char *viewId, const char *module, const char *keyField,
                 const QString &code, const char *descriptionField)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return QString();
    LedgerCall call(location(routine));
    bool found = false;
    auto view = readCode(call, viewId, module, keyField, trimmed, found);
    // The field has to be taken while the view is open and still stands on the record.
    const QString description = found ? view->value(QLatin1String(descriptionField)).toString().trimmed() : QString();
    if (view)
        view->close();
    return description;
}

void invalidEntry(const QString &what, const QString &secondLine, const QString &thirdLine)
{
    Dialogs::message(QStringLiteral("The %1 that was entered is not a valid\r\n").arg(what) + secondLine
                         + QStringLiteral("\r\n") + thirdLine,
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Entry"));
}

void invalidCode(const QString &what)
{
    // For "Terms Code" the box begins "The Terms Code that was entered is not a valid", and the
    // second line names the code twice, both from the one argument.
    invalidEntry(what, QStringLiteral("Sage Accpac %1. Please re-enter the %1").arg(what),
                 QStringLiteral("or use the finder."));
}

// A blank code is refused without a message, so a caller that wants to tell the user about an
// empty entry has to do so itself.
bool check(const char *routine, const char *viewId, const char *module, const char *keyField, const QString &code,
           const QString &what)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return false;
    LedgerCall call(location(routine));
    bool found = false;
    auto view = readCode(call, viewId, module, keyField, trimmed, found);
    if (view)
        view->close();
    // The box says the code is wrong, which is known only when the ledger answered; after a
    // failure the user has already seen the accounting box.
    if (!found && !call.failed())
        invalidCode(what);
    return found;
}

// A blank account set still opens the view, but readCode then leaves it as not found and the
// currency is empty. The currency comes back untrimmed.
QString currencyOf(const char *routine, const char *viewId, const char *module, const char *keyField,
                   const QString &accountSet, const char *currencyField)
{
    LedgerCall call(location(routine));
    bool found = false;
    auto view = readCode(call, viewId, module, keyField, accountSet.trimmed(), found);
    const QString currency = found ? view->value(QLatin1String(currencyField)).toString() : QString();
    if (view)
        view->close();
    return currency;
}

// The key of a tax class: the class is a number in the ledger.
bool readTaxClass(LedgerCall &call, xapiView &view, const QString &authority, int classType, int classAxis,
                  const QString &taxClass, bool &found)
{
    found = false;
    bool isNumber = false;
    const int number = taxClass.toInt(&isNumber);
    // The return value says whether the ledger call went through, not whether the class exists. A
    // class such as "A" is no number, so the answer is true with found left false, and nothing is
    // read.
    if (!isNumber || !view.acceptsCode(QStringLiteral("AUTHORITY"), authority))
        return true;
    if (!call.read(view, {{QStringLiteral("AUTHORITY"), authority}, {QStringLiteral("CLASSTYPE"), classType},
                          {QStringLiteral("CLASSAXIS"), classAxis}, {QStringLiteral("CLASS"), number}},
                   found))
        return false;
    // The record's own authority and class are compared with those asked for before it counts as
    // found. The class is compared as a number, so "02" matches class 2.
    found = found && view.value(QStringLiteral("AUTHORITY")).toString().trimmed().compare(authority, Qt::CaseInsensitive) == 0
            && view.value(QStringLiteral("CLASS")).toInt() == number;
    return true;
}

}

QString Check_CustCurrencyCode(const QString &accountSet)
{
    return currencyOf("Check_CustCurrencyCode", "AR0013", "AR", "IDACCTSET", accountSet, "CURNCODE");
}

QString Check_VendCurrencyCode(const QString &accountSet)
{
    return currencyOf("Check_VendCurrencyCode", "AP0006", "AP", "ACCTSET", accountSet, "CURRCODE");
}

QString Return_TaxGroupDesc(const QString &taxGroup)
{
    return describe("Return_TaxGroupDesc", "TX0003", "TX", "GROUPID", taxGroup, "DESC");
}

QString Return_TermsCodeDesc(const QString &termsCode)
{
    return describe("Return_TermsCodeDesc", "AR0016", "AR", "CODETERM", termsCode, "TEXTDESC");
}

QString Return_VendTermsCodeDesc(const QString &termsCode)
{
    return describe("Return_VendTermsCodeDesc", "AP0012", "AP", "TERMSCODE", termsCode, "CODEDESC");
}

bool Check_TaxGroup(const QString &taxGroup, const QString &accountSet, bool vendor)
{
    const QString group = taxGroup.trimmed();
    if (group.isEmpty())
        return false;
    // The group has to be in the currency of the account set, taken from the vendor or the
    // customer side. Without a currency no group can fit, and the tax group is not read at all.
    const QString currency = (vendor ? Check_VendCurrencyCode(accountSet) : Check_CustCurrencyCode(accountSet)).trimmed();
    bool fits = false;
    bool failed = false;
    if (!currency.isEmpty()) {
        LedgerCall call(location("Check_TaxGroup"));
        bool found = false;
        auto view = readCode(call, "TX0003", "TX", "GROUPID", group, found);
        fits = found && view->value(QStringLiteral("SRCCURN")).toString().trimmed().compare(currency, Qt::CaseInsensitive) == 0;
        if (view)
            view->close();
        // Copied out because the call ends with this block, while the decision about the box is
        // made after it.
        failed = call.failed();
    }
    if (!fits && !failed)
        invalidEntry(QStringLiteral("Tax Group"),
                     QStringLiteral("Sage Accpac Tax Group for the current Account Set. Please"),
                     QStringLiteral("re-enter the Tax Group or use the finder."));
    return fits;
}

bool Check_TermsCode(const QString &termsCode)
{
    return check("Check_TermsCode", "AR0016", "AR", "CODETERM", termsCode, QStringLiteral("Terms Code"));
}

bool Check_VendTermsCode(const QString &termsCode)
{
    return check("Check_VendTermsCode", "AP0012", "AP", "TERMSCODE", termsCode, QStringLiteral("Terms Code"));
}

QString Return_CustAccountSetDesc(const QString &accountSet)
{
    return describe("Return_CustAccountSetDesc", "AR0013", "AR", "IDACCTSET", accountSet, "TEXTDESC");
}

QString Return_VendAccountSetDesc(const QString &accountSet)
{
    return describe("Return_VendAccountSetDesc", "AP0006", "AP", "ACCTSET", accountSet, "TEXTDESC");
}

bool Check_AccountSet(const QString &accountSet)
{
    return check("Check_AccountSet", "AR0013", "AR", "IDACCTSET", accountSet, QStringLiteral("Account Set"));
}

bool Check_VendAccountSet(const QString &accountSet)
{
    return check("Check_VendAccountSet", "AP0006", "AP", "ACCTSET", accountSet, QStringLiteral("Account Set"));
}

bool Check_GroupCode(const QString &groupCode)
{
    return check("Check_GroupCode", "AR0025", "AR", "IDGRP", groupCode, QStringLiteral("Group Code"));
}

bool Check_VendGroupCode(const QString &groupCode)
{
    return check("Check_VendGroupCode", "AP0016", "AP", "GROUPID", groupCode, QStringLiteral("Group Code"));
}

QString Return_GroupCodeDesc(const QString &groupCode)
{
    return describe("Return_GroupCodeDesc", "AR0025", "AR", "IDGRP", groupCode, "TEXTDESC");
}

// The vendor and customer views name their key and description fields differently, here GROUPID
// and DESCRIPTN against IDGRP and TEXTDESC, so the names cannot be swapped between the two sides.
QString Return_VendGroupCodeDesc(const QString &groupCode)
{
    return describe("Return_VendGroupCodeDesc", "AP0016", "AP", "GROUPID", groupCode, "DESCRIPTN");
}

// Unlike check, a blank code is not refused silently: readCode leaves it as not found and the
// invalid-code box appears. The caption is set in every case, to the bank's name when found and to
// empty otherwise.
bool Check_BankCode(const QString &bankCode, QString &caption)
{
    LedgerCall call(location("Check_BankCode"));
    bool found = false;
    auto view = readCode(call, "BK0001", "BK", "BANK", bankCode.trimmed(), found);
    // The caption starts with a space, which Return_BankCodeDesc does not add to the same name.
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

QString Return_BankCodeDesc(const QString &bankCode)
{
    return describe("Return_BankCodeDesc", "BK0001", "BK", "BANK", bankCode, "NAME");
}

QString Return_TaxClassDesc(const QString &authority, int classType, int classAxis, const QString &taxClass)
{
    const QString trimmedAuthority = authority.trimmed();
    const QString trimmedClass = taxClass.trimmed();
    if (trimmedAuthority.isEmpty() || trimmedClass.isEmpty())
        return QString();
    LedgerCall call(location("Return_TaxClassDesc"));
    auto view = call.open("TX0001", "TX");
    if (!view)
        return QString();
    bool found = false;
    QString description;
    // Both tests are needed, as readTaxClass also returns true for a class that does not exist.
    if (readTaxClass(call, *view, trimmedAuthority, classType, classAxis, trimmedClass, found) && found)
        description = view->value(QStringLiteral("DESC")).toString().trimmed();
    view->close();
    return description;
}

bool Check_TaxClass(const QString &authority, int classType, int classAxis, const QString &taxClass)
{
    const QString trimmedAuthority = authority.trimmed();
    const QString trimmedClass = taxClass.trimmed();
    if (trimmedAuthority.isEmpty() || trimmedClass.isEmpty())
        return false;
    LedgerCall call(location("Check_TaxClass"));
    auto view = call.open("TX0001", "TX");
    bool found = false;
    if (view) {
        // The result can be ignored: a failed read leaves found false and is remembered by the
        // call, and the test below uses both.
        readTaxClass(call, *view, trimmedAuthority, classType, classAxis, trimmedClass, found);
        view->close();
    }
    if (!found && !call.failed())
        invalidCode(QStringLiteral("Tax Class"));
    return found;
}

void Get_TaxAuthorities(const QString &taxGroup, TaxAuthorities &entries, int &count)
{
    // For a blank or unknown group, or after a failure, only the count is reset and the entries
    // keep what they held, so callers must go by the count.
    count = 0;
    if (taxGroup.trimmed().isEmpty())
        return;
    LedgerCall call(location("Get_TaxAuthorities"));
    bool found = false;
    auto view = readCode(call, "TX0003", "TX", "GROUPID", taxGroup.trimmed(), found);
    if (found) {
        // Slot n of the group goes to entries[n - 1], so entries needs room for five.
        for (int n = 1; n <= 5; ++n) {
            TaxAuthorityInfo &entry = entries[n - 1];
            const QString authority = view->value(QStringLiteral("AUTHORITY%1").arg(n)).toString().trimmed();
            if (authority.isEmpty()) {
                entry.Authority.clear();
                entry.Taxable = false;
                continue;
            }
            entry.Authority = authority;
            entry.Taxable = view->value(QStringLiteral("TAXABLE%1").arg(n)).toInt() != 0;
            // The count is the position of the last filled slot, not the number of filled ones.
            // With authorities in slots 1 and 3 it is 3, and the second entry is an empty one the
            // caller has to skip.
            count = n;
        }
    }
    if (view)
        view->close();
}

// Reads one default of a customer or vendor group: its terms code when termsCode is set, its
// account set otherwise. The result is empty for a blank or unknown group and after a failure.
// Failures are reported under where exactly as given, without the prefix that location adds.
QString Return_GroupDefault(const QString &groupCode, bool vendor, bool termsCode, const QString &where)
{
    const QString group = groupCode.trimmed();
    if (group.isEmpty())
        return QString();
    LedgerCall call(where);
    bool found = false;
    auto view = vendor ? readCode(call, "AP0016", "AP", "GROUPID", group, found)
                       : readCode(call, "AR0025", "AR", "IDGRP", group, found);
    QString value;
    if (found) {
        // The field must belong to the view opened above, so vendor has to pick both in the same
        // way.
        const char *field = vendor ? (termsCode ? "TERMCODE" : "ACCTSETID") : (termsCode ? "CODETERM" : "IDACCTSET");
        value = view->value(QLatin1String(field)).toString().trimmed();
    }
    if (view)
        view->close();
    return value;
}
