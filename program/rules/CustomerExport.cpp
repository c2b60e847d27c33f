/*
 * Creates a ledger customer from one tenant row. Export_ACCPACCustomer fetches the row through a
 * stored procedure, opens a ledger view on the session, checks the tenant number, looks for a
 * customer with that number, and only then lets putFields fill the record and inserts it. Ledger
 * failures gather in the session's error list, which reportExportFailure shows and then empties,
 * so each failing step reports before it returns. Database failures go to ErrorADO instead.
 * Mark_TenantExported is a separate database step that the export itself does not run.
 */
#include "program/rules/CustomerExport.h"

#include "common/Messengers.h"
#include "program/rules/TaxSettings.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Errors.h"
#include "platform/data/Recordset.h"

#include <memory>

namespace {

const QString ExportLocation = QStringLiteral("modGeneral.Export_ACCPACCustomer");

// A failure of the accounting step. A customer number that exists already is said in its own
// box, so that the user can act; the ledger's other messages go to the accounting messenger.
void reportExportFailure(accounting::xapiSession *session, const QString &customerNumber)
{
    // Without a session there is no error list to read, so the text is fixed.
    // Export_ACCPACCustomer also passes null for a session that is not signed on, which gives the
    // same box.
    if (!session) {
        ErrorMessenger(data::GenericFailure, QStringLiteral("There is no accounting session."), ExportLocation);
        return;
    }
    accounting::ErrorList &errors = session->errors();
    accounting::ErrorList others;
    bool exists = false;
    for (const accounting::ErrorEntry &entry : errors.items()) {
        // The match is on the message text and its case. It catches the entry that
        // Export_ACCPACCustomer adds after its own read, and a ledger message with the same words.
        if (entry.description.contains(QLatin1String("already exists")))
            exists = true;
        else
            others.add(entry.priority, entry.description);
    }
    if (exists)
        Dialogs::message(QStringLiteral("Customer number %1 already exists in Accounting.\r\n\r\n"
                                        "The tenant was not exported.").arg(customerNumber.trimmed()),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Accounting Error"));
    // Copied before the list is cleared and refilled below, so the number and description are
    // those of the failure itself.
    const data::Error error = session->lastError();
    // A lone "already exists" entry gets only the box above. With one such entry and one other,
    // both boxes appear. With no such entry the messenger is called even if the list is empty, so
    // a failure without messages is still reported.
    if (!exists || others.count() > 0) {
        // The list is refilled with the other entries only, so that the messenger does not repeat
        // the existing number.
        errors.clear();
        for (const accounting::ErrorEntry &entry : others.items())
            errors.add(entry.priority, entry.description);
        ErrorACCPAC(error.number ? error.number : data::GenericFailure, error.description, ExportLocation, &errors);
    }
    // The list belongs to the session and outlives this export; entries left here would be shown
    // again with the next failure.
    errors.clear();
}

// Puts the customer's fields in list order and stops at the first one the view refuses. Fields put
// before that stay in the view, so the caller must not insert after false.
bool putFields(accounting::xapiView &view, const data::Recordset &row, bool phoneFormat,
               const CustomerDefaults &defaults)
{
    auto text = [&row](const char *column) { return row.field(QLatin1String(column)).toText(); };
    const QString last = text("LastName");
    const QString first = text("FirstName");
    const QString middle = text("MiddleName");
    // First "Ann" and last "Lee" give the contact "Ann Lee". A middle name "May" changes only the
    // full name, to "Ann May Lee"; a blank one is left out so that no double space appears.
    const QString contact = first + QLatin1Char(' ') + last;
    const QString fullName = middle.trimmed().isEmpty() ? contact
                                                        : QString(first + QLatin1Char(' ') + middle + QLatin1Char(' ') + last);
    // Unformat_Phone gives empty text when its flag is false, so the unchanged number has to be
    // chosen here; otherwise a ledger with formatted phones would get none.
    auto phone = [&](const char *column) { return phoneFormat ? Unformat_Phone(text(column), true) : text(column); };
    // The short name is last and first name joined without a space and cut to ten characters:
    // "Johnson" and "Michael" give "JohnsonMic". Two customers can therefore share a short name.
    const QList<QPair<const char *, QVariant>> fields = {
        {"TEXTSNAM", QString(last + first).left(10)},
        {"NAMECUST", fullName},
        {"TEXTSTRE1", text("Street1")},
        {"TEXTSTRE2", text("Street2")},
        {"NAMECITY", text("CityName")},
        {"CODESTTE", text("ProvName")},
        {"CODEPSTL", text("PostalCode")},
        {"TEXTPHON1", phone("Phone1")},
        {"TEXTPHON2", phone("Phone2")},
        {"NAMECTAC", contact},
        {"EMAIL1", text("Email")},
        {"IDGRP", defaults.groupCode},
        {"IDACCTSET", defaults.accountSet},
        {"CODETERM", defaults.termsCode},
        {"CODETAXGRP", defaults.taxGroup},
        {"CUSTTYPE", defaults.custType},
    };
    for (const auto &field : fields) {
        if (!view.put(QLatin1String(field.first), field.second))
            return false;
    }
    // A choice made in the tax-settings dialog never reaches a customer: the defaults apply.
    Clear_ExpTaxSettings();
    // taxClasses[0] goes to TAXSTTS1 and taxClasses[4] to TAXSTTS5. A blank class is not put at
    // all, so that field keeps the value the view already has.
    for (int n = 1; n <= 5; ++n) {
        const QString taxClass = defaults.taxClasses[n - 1].trimmed();
        if (!taxClass.isEmpty() && !view.put(QStringLiteral("TAXSTTS%1").arg(n), taxClass))
            return false;
    }
    return true;
}

}

CustomerDefaults CustomerDefaults::fromDefaults(const data::Recordset &defaults)
{
    CustomerDefaults result;
    // Fields are read only from a current row. Without one the result keeps empty texts and
    // customer type 0.
    if (defaults.isEmpty() || defaults.eof() || defaults.bof())
        return result;
    result.groupCode = defaults.field(QStringLiteral("T_APGroupCode")).toText();
    result.accountSet = defaults.field(QStringLiteral("T_APAccountSet")).toText();
    result.termsCode = defaults.field(QStringLiteral("T_APTermsCode")).toText();
    result.taxGroup = defaults.field(QStringLiteral("T_APTaxGroup")).toText();
    result.custType = defaults.field(QStringLiteral("T_APCustType")).toInt();
    // The columns count from 1 and the array from 0, so T_TaxClass1 lands in taxClasses[0].
    for (int n = 1; n <= 5; ++n)
        result.taxClasses[n - 1] = defaults.field(QStringLiteral("T_TaxClass%1").arg(n)).toText();
    return result;
}

QString Unformat_Phone(const QString &phone, bool phoneFormat)
{
    if (!phoneFormat)
        return QString();
    // Works by leaving characters out, not by picking digits: "(604) 555-0123 x12" becomes
    // "604555012312", with the extension run onto the number, while "+", "." or a capital "X"
    // stays.
    QString digits;
    for (const QChar c : phone) {
        if (c != QLatin1Char('-') && c != QLatin1Char(' ') && c != QLatin1Char('(') && c != QLatin1Char(')')
            && c != QLatin1Char('x'))
            digits.append(c);
    }
    return digits;
}

bool Export_ACCPACCustomer(qint32 tenantId, data::Connection &connection, accounting::xapiSession *session,
                           const CustomerDefaults &defaults, const StatusText &status)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprExportTenant"));
    command.appendInteger(QStringLiteral("TID"), tenantId);
    data::Recordset row;
    if (!command.execute(&row)) {
        // The newest entry gives the number and text. With an empty list, or a number of 0,
        // GenericFailure is reported so that the box still has an error number.
        const data::Error error = connection.errors().isEmpty() ? data::Error{} : connection.errors().items().last();
        ErrorADO(error.number ? error.number : data::GenericFailure, error.description, ExportLocation,
                 &connection.errors());
        return false;
    }
    if (row.isEmpty())
        return false;
    row.moveFirst();
    const QString number = row.field(QStringLiteral("TenantNumber")).toText();
    // The callback is optional, and calling an empty std::function throws, so it is tested before
    // each use.
    if (status)
        status(QStringLiteral("Exporting Tenant ") + number + QStringLiteral(" to Accounting..."));

    if (!session || !session->isSignedOn()) {
        reportExportFailure(nullptr, number);
        return false;
    }
    auto view = session->openView(QStringLiteral("AR0024"), QStringLiteral("AR"));
    if (!view) {
        reportExportFailure(session, number);
        return false;
    }
    const QString idCust = QStringLiteral("IDCUST");
    // A tenant number the ledger cannot hold as a customer number is refused before any read.
    if (!view->acceptsCode(idCust, number)) {
        // The refusal is written to the session's list because that is where reportExportFailure
        // takes its messages from.
        session->errors().add(accounting::PriorityError,
                              QStringLiteral("\"%1\" cannot be a customer number.").arg(number));
        reportExportFailure(session, number);
        view->close();
        return false;
    }
    // The number must be in the view before read() below, which looks the customer up by it.
    if (!view->init() || !view->putNoVerify(idCust, number)) {
        reportExportFailure(session, number);
        return false;
    }
    // An existing customer is said before anything is put, rather than left to the insert.
    if (view->read()) {
        // Keep the words "already exists" in this text: reportExportFailure searches for them, and
        // without them the user would get the general accounting messenger instead of the box
        // naming the number.
        session->errors().add(accounting::PriorityWarning,
                              QStringLiteral("Customer Number \"%1\" already exists.").arg(number.trimmed()));
        reportExportFailure(session, number);
        view->close();
        return false;
    }
    accounting::CompanyProfile profile;
    // A read that gives false means either no such customer or a failure, and only lastError tells
    // them apart, so it is tested first. The second init starts a fresh record after the read, and
    // the number is put again, this time verified. The chain stops at the first false, so insert
    // runs only when all the puts succeeded.
    if (session->lastError().number != 0 || !session->companyProfile(profile) || !view->init()
        || !view->put(idCust, number) || !putFields(*view, row, profile.phoneFormat, defaults) || !view->insert()) {
        reportExportFailure(session, number);
        view->close();
        return false;
    }
    view->close();
    if (status)
        status(QStringLiteral("Tenant ") + number + QStringLiteral(" exported successfully."));
    return true;
}

bool Mark_TenantExported(qint32 tenantId, data::Connection &connection)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updTenantExported"));
    command.appendInteger(QStringLiteral("TID"), tenantId);
    int changed = 0;
    // A statement that runs but changes no row is a failure too, since no tenant was marked.
    if (command.execute(nullptr, &changed) && changed == 1)
        return true;
    const data::Error error = connection.errors().isEmpty() ? data::Error{} : connection.errors().items().last();
    // When the statement ran without an error but changed no row, there may be no description to
    // show, so the text says that the tenant was not found.
    ErrorADO(error.number ? error.number : data::GenericFailure,
             error.description.isEmpty() ? QStringLiteral("The tenant was not found.") : error.description,
             QStringLiteral("modGeneral.Mark_TenantExported"), &connection.errors());
    return false;
}
