/*
 * Looks up customers, G/L accounts, fiscal years and module versions in the accounting system. The
 * record lookups take the session from signedOnSession, open a view, and then read one record by
 * key or browse with a filter. They depend on g_objSession being signed on beforehand; without
 * that they report the missing session. A record that does not exist is a normal answer, told
 * apart from a failure by the session's last error number being 0.
 */
#include "program/rules/modAccpac.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Errors.h"

#include <QDate>

std::unique_ptr<accounting::xapiSession> g_objSession;

// The one place trapped accounting failures leave the program.
void reportAccpacError(accounting::xapiSession *session, const QString &location)
{
    qint32 number = data::GenericFailure;
    QString description = QStringLiteral("There is no accounting session.");
    if (session && session->lastError().number != 0) {
        number = session->lastError().number;
        description = session->lastError().description;
    }
    ErrorACCPAC(number, description, location, session ? &session->errors() : nullptr);
}

namespace {

accounting::xapiSession *signedOnSession()
{
    // Null covers both a missing session and one that is not signed on, so callers need one test.
    // The pointer is borrowed; g_objSession keeps ownership.
    return g_objSession && g_objSession->isSignedOn() ? g_objSession.get() : nullptr;
}

// Opens the customer view and reads one customer by key; false with found unset on failure.
bool readCustomer(const QString &customerNumber, const QString &location, bool &found, QString &name)
{
    found = false;
    accounting::xapiSession *session = signedOnSession();
    if (!session) {
        reportAccpacError(nullptr, location);
        return false;
    }
    auto view = session->openView(QStringLiteral("AR0024"), QStringLiteral("AR"));
    if (!view) {
        reportAccpacError(session, location);
        return false;
    }
    const QString number = customerNumber.trimmed();
    // A number the key field cannot hold counts as not found: the result is true with found still
    // false, and no error box appears.
    if (!view->acceptsCode(QStringLiteral("IDCUST"), number))
        return true;
    if (!view->init() || !view->putNoVerify(QStringLiteral("IDCUST"), number)) {
        reportAccpacError(session, location);
        return false;
    }
    found = view->read();
    // A failed read has two meanings. Only a last error other than 0 is reported; with 0 the
    // customer simply does not exist.
    if (!found && session->lastError().number != 0) {
        reportAccpacError(session, location);
        return false;
    }
    // Codes are kept in capitals; the record read must be the one asked for.
    found = found && view->value(QStringLiteral("IDCUST")).toString().compare(number, Qt::CaseInsensitive) == 0;
    // Asking for "ab12" matches a record "AB12" but not "AB120". The name is filled only on a
    // match, so otherwise the caller's text stays as it was.
    if (found)
        name = view->value(QStringLiteral("NAMECUST")).toString().trimmed();
    view->close();
    return true;
}

}

bool Accpac_SignOn(accounting::xapiSession &session, const QString &login, const QString &password,
                   const QString &companyId)
{
    // A refusal is only returned from here; no error box is shown.
    return session.signOn(login, password, companyId, QDate::currentDate(), 0);
}

void Accpac_Close(accounting::xapiSession *session)
{
    if (session)
        session->close();
}

QString AP_ModuleVersion(const QString &applicationId)
{
    accounting::xapiSession *session = signedOnSession();
    if (!session) {
        reportAccpacError(nullptr, QStringLiteral("modGeneral.AP_ModuleVersion"));
        return {};
    }
    // Blanks around the ID are dropped but capitals matter: " AR " finds "AR", while "ar" finds
    // nothing.
    const QString wanted = applicationId.trimmed();
    for (const accounting::ActiveApplication &app : session->activeApplications()) {
        if (app.id == wanted)
            return app.version;
    }
    // A module that is not active gives empty text without a report, the same value the caller
    // gets after a missing session.
    return {};
}

bool Check_APCustNumber(const QString &customerNumber)
{
    bool found = false;
    QString name;
    // Both parts are needed: readCustomer also returns true when the lookup worked but no such
    // customer exists.
    return readCustomer(customerNumber, QStringLiteral("modAccpac.Check_APCustNumber"), found, name) && found;
}

QString Return_AccPacName(const QString &customerNumber)
{
    bool found = false;
    QString name;
    // The result can be ignored because found stays false after a failure, which readCustomer has
    // already reported.
    readCustomer(customerNumber, QStringLiteral("modAccpac.Return_AccPacName"), found, name);
    return found ? name : QString();
}

QStringList Load_FiscalYears(int currentYear)
{
    const QString location = QStringLiteral("modAccpac.Load_FiscalYears");
    QStringList years;
    accounting::xapiSession *session = signedOnSession();
    if (!session) {
        reportAccpacError(nullptr, location);
        return years;
    }
    auto view = session->openView(QStringLiteral("CS0002"), QStringLiteral("CS"));
    if (!view) {
        reportAccpacError(session, location);
        return years;
    }
    // These years do not come from the ledger and are added before the browse, so they are still
    // returned when the browse fails.
    for (int year = 2000; year <= currentYear; ++year)
        years.append(QString::number(year));
    if (!view->browse(accounting::Criteria(QStringLiteral("ACTIVE"), accounting::Op::Equal, true), true)) {
        reportAccpacError(session, location);
        return years;
    }
    while (view->fetch()) {
        // Years up to the current one are skipped to avoid listing them twice. With currentYear
        // 2024 the loop above ends at 2024; a fetched 2024 is dropped and a fetched 2025 is added.
        const int year = view->value(QStringLiteral("FSCYEAR")).toInt();
        if (year > currentYear)
            years.append(QString::number(year));
    }
    // The loop ends the same way on the last record and on a failure; the last error tells which.
    // The years gathered so far are returned in both cases.
    if (session->lastError().number != 0)
        reportAccpacError(session, location);
    view->close();
    return years;
}

namespace {

// Reads one G/L account by its unformatted key; false after a reported failure.
bool readAccount(const QString &account, const QString &location, bool &found, QString &formatted,
                 QString &description)
{
    found = false;
    accounting::xapiSession *session = signedOnSession();
    if (!session) {
        reportAccpacError(nullptr, location);
        return false;
    }
    auto view = session->openView(QStringLiteral("GL0001"), QStringLiteral("GL"));
    if (!view) {
        reportAccpacError(session, location);
        return false;
    }
    const QString key = Remove_Hyphens(account.trimmed());
    // A blank or unacceptable key skips the read but still closes the view and returns true, so
    // the caller sees an unknown account and not a failure.
    if (!key.isEmpty() && view->acceptsCode(QStringLiteral("ACCTID"), key)) {
        if (!view->init() || !view->putNoVerify(QStringLiteral("ACCTID"), key)) {
            reportAccpacError(session, location);
            return false;
        }
        found = view->read();
        // As with customers, a failed read with error number 0 means only that the account does
        // not exist.
        if (!found && session->lastError().number != 0) {
            reportAccpacError(session, location);
            return false;
        }
        found = found && view->value(QStringLiteral("ACCTID")).toString().compare(key, Qt::CaseInsensitive) == 0;
        if (found) {
            formatted = view->value(QStringLiteral("ACCTFMTTD")).toString().trimmed();
            description = view->value(QStringLiteral("ACCTDESC")).toString().trimmed();
        }
    }
    view->close();
    return true;
}

}

bool Check_GLAccount(QString &account, QString &caption)
{
    bool found = false;
    QString formatted;
    QString description;
    // A failure was already reported by readAccount, so account and caption keep their values
    // here. The not found case below differs: it clears the caption but leaves the typed account
    // for correction.
    if (!readAccount(account, QStringLiteral("frmProperty.Check_GLAccount"), found, formatted, description))
        return false;
    if (!found) {
        Dialogs::message(QStringLiteral("The G/L Account that was entered is not a valid\r\n"
                                        "Accounting G/L Account. Please re-enter the G/L Account\r\n"
                                        "or use the finder."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Entry"));
        caption.clear();
        return false;
    }
    account = formatted;
    caption = QLatin1Char(' ') + description;
    return true;
}

QString Return_GLAccountDesc(const QString &account)
{
    // An empty account returns before the session is needed, so it causes no error box even when
    // nobody is signed on.
    if (account.trimmed().isEmpty())
        return QString();
    bool found = false;
    QString formatted;
    QString description;
    // After a failure found is still false, so the caller gets empty text, as for an unknown
    // account.
    readAccount(account, QStringLiteral("frmProperty.Return_GLAccountDesc"), found, formatted, description);
    return found ? description : QString();
}

AccountingCodes ProgramCodes()
{
    // The session is passed as a borrowed pointer, without the signed-on test used by the lookups
    // above; it is null while no session exists.
    return AccountingCodes(g_objSession.get(), Messengers::program());
}
