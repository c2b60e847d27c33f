/*
 * Extends the RentsDone table with later fiscal years from the accounting system. It takes the
 * latest stored year from the program database, browses the active fiscal years in the accounting
 * session and inserts the later ones that are absent. It needs both the database connection and a
 * signed-on session. Reported failures end the run, whereas an insert refused by the table's key
 * is passed over.
 */
#include "program/session/FiscalYears.h"

#include "common/Messengers.h"
#include "platform/accounting/Criteria.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Command.h"
#include "program/rules/modAccpac.h"
#include "program/session/modGlobal.h"

namespace {

const QString Location = QStringLiteral("frmMDI.Check_RentsDoneFiscalYears");

accounting::xapiSession *openSession()
{
    return g_objSession && g_objSession->isSignedOn() ? g_objSession.get() : nullptr;
}

// Every failure here, the database's as well, goes to the accounting error box: it lists
// the session's errors when there are any, and otherwise shows the general box.
void report(qint32 number, const QString &description)
{
    accounting::xapiSession *session = openSession();
    ErrorACCPAC(number, description, Location, session ? &session->errors() : nullptr);
}

void reportDatabase()
{
    data::Errors &errors = g_cnnDatabase->errors();
    const qint32 number = errors.isEmpty() ? data::GenericFailure : errors.item(0).number;
    const QString description = errors.isEmpty() ? QString() : errors.item(0).description;
    // Number and description are copied out first, because clearing the list discards the entry
    // they come from.
    errors.clear();
    report(number, description);
}

void reportAccounting(accounting::xapiSession *session)
{
    report(session ? session->lastError().number : data::GenericFailure,
           session ? session->lastError().description : QStringLiteral("There is no accounting session."));
}

}

void Check_RentsDoneFiscalYears()
{
    if (!g_cnnDatabase) {
        report(data::GenericFailure, QStringLiteral("There is no database connection."));
        return;
    }
    data::Command latest(*g_cnnDatabase);
    latest.setProcedure(QStringLiteral("sprRentsDonelatestYear"));
    data::Recordset row;
    if (!latest.execute(&row)) {
        reportDatabase();
        return;
    }
    if (row.isEmpty())
        return;
    row.moveFirst();
    // A Null year, or text that is not a number, becomes 0, so every active year then counts as
    // later.
    const int latestYear = row.field(QStringLiteral("LatestYear")).isNull()
                               ? 0 : row.field(QStringLiteral("LatestYear")).toText().trimmed().toInt();

    accounting::xapiSession *session = openSession();
    if (!session) {
        reportAccounting(nullptr);
        return;
    }
    auto view = session->openView(QStringLiteral("CS0002"), QStringLiteral("CS"));
    if (!view || !view->browse(accounting::Criteria(QStringLiteral("ACTIVE"), accounting::Op::Equal, true), true)) {
        reportAccounting(session);
        return;
    }
    while (view->fetch()) {
        const int year = view->value(QStringLiteral("FSCYEAR")).toString().trimmed().toInt();
        // With a latest year of 2023, the years 2022 and 2023 are skipped and 2024 goes on to the
        // insert.
        if (year <= latestYear)
            continue;
        // Two workstations starting together may both find the year missing: the insert
        // only adds it when absent, and the table's key refuses a second copy.
        data::Command insert(*g_cnnDatabase);
        insert.setText(QStringLiteral("INSERT INTO [RentsDone] ([PMYear]) SELECT ? "
                                      "WHERE NOT EXISTS (SELECT 1 FROM [RentsDone] WHERE [PMYear] = ?);"));
        // The statement has two markers, so the same year is bound twice: first as the value to
        // insert, then for the existence test.
        insert.appendText(QStringLiteral("PMYear"), QString::number(year), 4);
        insert.appendText(QStringLiteral("Existing"), QString::number(year), 4);
        if (!insert.execute()) {
            data::Errors &errors = g_cnnDatabase->errors();
            // This refusal means the year is already there, which is the wanted outcome. The error
            // is cleared so that it is not taken for the cause of a later failure.
            if (!errors.isEmpty() && errors.item(0).number == data::IntegrityViolation) {
                errors.clear();
                continue;
            }
            // No transaction is opened here, so the years inserted before this failure are not
            // undone by this function.
            view->close();
            reportDatabase();
            return;
        }
    }
    view->close();
}
