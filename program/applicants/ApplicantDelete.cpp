/*
 * Deletes a stored applicant with its dependent rows, or refuses, or sets the status to Cancelled
 * instead. Delete_ApplicantInfo makes its checks and asks its question first, with no transaction
 * open, and hands the offers it read and a StoredApplicant to deleteRows, which does all the
 * deleting inside one transaction. The helpers return false on failure and show nothing
 * themselves; the public function rolls back where needed and reports. The order inside deleteRows
 * matters, because the person and address deletes test whether other rows still refer to them.
 */
#include "program/applicants/ApplicantDelete.h"

#include "program/applicants/ApplicantStore.h"
#include "program/household/RowRules.h"

#include "common/CurrentError.h"
#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"

#include <QSet>

namespace applicants {

namespace {

const QString Location = QStringLiteral("frmApplicant.Delete_ApplicantInfo");

// What has to be known after the Applicant row is gone: the person and address to clean up, and
// the values for the deletion log.
struct StoredApplicant
{
    qint32 contactId = 0;
    qint32 addressId = 0;
    QString appNumber;
    QDateTime entered;
    QString enteredBy;
};

// The return value tells whether the query ran, and *found whether the row exists, because the
// caller reports a failure and a missing applicant differently. The outer join still finds an
// applicant whose Contact row is missing.
bool readStored(data::Connection &connection, qint32 id, StoredApplicant *stored, bool *found)
{
    bool ok = false;
    const data::Recordset rows = connection.query(
        QStringLiteral("SELECT [Applicant].[Contact_ID], [Contact].[Address_ID], [Applicant].[AppNumber], "
                       "[Applicant].[Entered], [Applicant].[EnteredBy] FROM [Applicant] "
                       "LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID] WHERE ([Applicant].[ID] = ?);"),
        {id}, &ok);
    *found = ok && !rows.isEmpty();
    if (*found) {
        stored->contactId = rows[QStringLiteral("Contact_ID")].toInt();
        stored->addressId = rows[QStringLiteral("Address_ID")].toInt();
        stored->appNumber = rows[QStringLiteral("AppNumber")].toText();
        stored->entered = rows[QStringLiteral("Entered")].toDateTime();
        stored->enteredBy = rows[QStringLiteral("EnteredBy")].toText().trimmed();
    }
    return ok;
}

// One TenantUnit row is enough to count as a former tenant. *former is also false when the query
// fails, so the return value must be tested first.
bool formerTenant(data::Connection &connection, qint32 id, bool *former)
{
    bool ok = false;
    const data::Recordset rows = connection.query(
        QStringLiteral("SELECT [Applicant_ID],[Tenant_ID] FROM [TenantUnit] WHERE ([Applicant_ID] = ?);"), {id}, &ok);
    *former = ok && !rows.isEmpty();
    return ok;
}

// For statements that may rightly touch no row: the affected count is not asked for, so zero rows
// is no failure.
bool run(data::Connection &connection, const QString &sql, const QVariantList &values)
{
    return connection.execute(sql, values, nullptr);
}

// Status Cancelled with today's date and the stamps; the record's other edits stay unsaved.
bool setCancelled(data::Connection &connection, qint32 id, const QString &login)
{
    // Values are bound by position, so the append order must follow the question marks: status,
    // its date, the two stamps, then the ID.
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [Applicant] SET [Status]=?,[StatusChange]=?,[Maintained]=?,[MaintainedBy]=? "
                             "WHERE ([ID]=?);"));
    c.appendTinyInt(QStringLiteral("Status"), Cancelled);
    household::appendDate(c, QStringLiteral("StatusChange"), QDate::currentDate());
    household::appendStamps(c, false, login);
    c.appendInteger(QStringLiteral("ID"), id);
    return household::executeOne(c, QStringLiteral("applicant"));
}

// A person row goes only when nothing refers to it any more.
bool deletePersonIfUnused(data::Connection &connection, qint32 contactId)
{
    // The first value picks the person, the other three feed the reference tests. If contact 12 is
    // also a member of another applicant's household, the CoApplicant test keeps the row and the
    // call still succeeds.
    return run(connection,
               QStringLiteral("DELETE FROM [Contact] WHERE ([ID] = ?) "
                              "AND NOT EXISTS (SELECT 1 FROM [Applicant] WHERE [Contact_ID] = ?) "
                              "AND NOT EXISTS (SELECT 1 FROM [CoApplicant] WHERE [Contact_ID] = ?) "
                              "AND NOT EXISTS (SELECT 1 FROM [Income] WHERE [Contact_ID] = ?);"),
               {contactId, contactId, contactId, contactId});
}

// Takes five values because Property can refer to an address through two columns. It must follow
// the person deletes: a Contact row still holding this address would keep it.
bool deleteAddressIfUnused(data::Connection &connection, qint32 addressId)
{
    return run(connection,
               QStringLiteral("DELETE FROM [Address] WHERE ([ID] = ?) "
                              "AND NOT EXISTS (SELECT 1 FROM [Contact] WHERE [Address_ID] = ?) "
                              "AND NOT EXISTS (SELECT 1 FROM [Property] WHERE [Address_ID] = ? OR [MSAddress_ID] = ?) "
                              "AND NOT EXISTS (SELECT 1 FROM [Unit] WHERE [Address_ID] = ?);"),
               {addressId, addressId, addressId, addressId, addressId});
}

bool logDeletion(data::Connection &connection, const StoredApplicant &stored, const QString &login)
{
    data::Command c(connection);
    c.setText(QStringLiteral("INSERT INTO [DeletedApplicants] ([ApplNumber],[Deleted],[DeletedBy],[Entered],[EnteredBy]) "
                             "VALUES (?,?,?,?,?);"));
    c.appendText(QStringLiteral("ApplNumber"), stored.appNumber, widths::AppNumber);
    household::appendDate(c, QStringLiteral("Deleted"), QDate::currentDate());
    c.appendText(QStringLiteral("DeletedBy"), login, 50);
    c.appendDateTime(QStringLiteral("Entered"), stored.entered);
    c.appendText(QStringLiteral("EnteredBy"), stored.enteredBy, widths::Login);
    return household::executeOne(c, QStringLiteral("deletion log"));
}

bool deleteRows(data::Connection &connection, qint32 id, const StoredApplicant &stored, const QVector<OfferRow> &offers,
                const QString &login)
{
    // Only units still at status 4 are released; one that has since moved to another status keeps
    // it.
    for (const OfferRow &offer : offers) {
        if (offer.status == 1
            && !run(connection, QStringLiteral("UPDATE [Unit] SET [Status] = 0 WHERE ([Status] = 4) AND ([ID] = ?);"),
                    {offer.unitId}))
            return false;
    }
    // The household's people are read before the CoApplicant rows go, since those rows are the
    // only link to them.
    bool ok = false;
    data::Recordset members = connection.query(
        QStringLiteral("SELECT [Contact_ID] FROM [CoApplicant] WHERE ([Applicant_ID] = ?);"), {id}, &ok);
    if (!ok)
        return false;
    QList<qint32> people;
    for (members.moveFirst(); !members.eof(); members.moveNext())
        people.append(members[QStringLiteral("Contact_ID")].toInt());
    people.append(stored.contactId);

    const QString byApplicant[] = {
        QStringLiteral("DELETE FROM [Offer] WHERE ([Applicant_ID] = ?);"),
        QStringLiteral("DELETE FROM [OpeningInvoices] WHERE ([Applicant_ID] = ?);"),
        QStringLiteral("DELETE FROM [Income] WHERE ([Applicant_ID] = ?);"),
        QStringLiteral("DELETE FROM [CoApplicant] WHERE ([Applicant_ID] = ?);"),
        QStringLiteral("DELETE FROM [EmergencyContact] WHERE ([Applicant_ID] = ?);"),
        QStringLiteral("DELETE FROM [References] WHERE ([Applicant_ID] = ?);"),
    };
    for (const QString &sql : byApplicant)
        if (!run(connection, sql, {id}))
            return false;
    int affected = 0;
    if (!connection.execute(QStringLiteral("DELETE FROM [Applicant] WHERE ([ID] = ?);"), {id}, nullptr, &affected))
        return false;
    // The statement succeeds even when the row has already gone, so the count is tested and the
    // error set by hand; returning false makes the caller undo the earlier deletes.
    if (affected != 1) {
        CurrentError::set(ErrorNumbers::InvalidCall, QStringLiteral("The applicant to be deleted no longer exists."));
        return false;
    }
    // A person can be listed twice: members 12 and 15 with applicant contact 12 give 12, 15, 12,
    // and the last is skipped. IDs of 0 or less stand for no person.
    QSet<qint32> done;
    for (qint32 person : people) {
        if (person > 0 && !done.contains(person)) {
            done.insert(person);
            if (!deletePersonIfUnused(connection, person))
                return false;
        }
    }
    if (stored.addressId > 0 && !deleteAddressIfUnused(connection, stored.addressId))
        return false;
    return logDeletion(connection, stored, login);
}

}

// Of info only the ID is used; everything else is read from the database, so unsaved edits on the
// screen reach neither the deletes nor the log. The checks run from cheapest to last: stored ID,
// permission, open offers, former tenancy. An open offer therefore refuses even a former tenant,
// before the Cancelled status is offered.
DeleteOutcome Delete_ApplicantInfo(data::Connection &connection, const ApplicantInfo &info, const QString &login,
                                   bool permitted)
{
    if (info.ID <= 0) {
        ErrorMessenger(ErrorNumbers::ObjectNotSet, QStringLiteral("No stored applicant is shown: there is nothing to delete."),
                       Location);
        return DeleteOutcome::NothingLoaded;
    }
    if (!permitted)
        return DeleteOutcome::NotPermitted;
    CurrentError::clear();

    QVector<OfferRow> offers;
    if (!readOffers(connection, info.ID, &offers)) {
        household::reportFailure(connection, Location);
        return DeleteOutcome::Failed;
    }
    // Status 0 is an open offer and stops the deletion; offers of status 1 pass and have their
    // units released in deleteRows.
    for (const OfferRow &offer : offers) {
        if (offer.status == 0) {
            Dialogs::message(QStringLiteral("An active property offer has been detected.\r\n"
                                            "Please change the status of the offer and try again."),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Unable to Delete Applicant"));
            return DeleteOutcome::OpenOffer;
        }
    }

    bool former = false;
    if (!formerTenant(connection, info.ID, &former)) {
        household::reportFailure(connection, Location);
        return DeleteOutcome::Failed;
    }
    if (former) {
        const Dialogs::Answer answer = Dialogs::message(
            QStringLiteral("The current Applicant cannot be deleted because they have been a previous \r\n"
                           "tenant. Deleting this Applicant may cause data integrity issues.\r\n\r\n"
                           "Would you like to set this Applicants status to 'Cancelled'?"),
            Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Cannot Delete Applicant"), 2);
        if (answer != Dialogs::Answer::Yes)
            return DeleteOutcome::KeptFormerTenant;
        // A single UPDATE, so it needs no transaction of its own.
        if (!setCancelled(connection, info.ID, login)) {
            household::reportFailure(connection, Location);
            return DeleteOutcome::Failed;
        }
        return DeleteOutcome::SetCancelled;
    }

    StoredApplicant stored;
    bool found = false;
    if (!readStored(connection, info.ID, &stored, &found)) {
        household::reportFailure(connection, Location);
        return DeleteOutcome::Failed;
    }
    if (!found) {
        showApplicantNotFound();
        return DeleteOutcome::NothingLoaded;
    }

    // Opened only after the last question, so no transaction waits on the user. When deleteRows
    // fails, commit is not attempted; a failed commit takes the same rollback path.
    data::Transaction transaction(connection);
    if (!deleteRows(connection, info.ID, stored, offers, login) || !transaction.commit()) {
        transaction.rollback();
        household::reportFailure(connection, Location);
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Deleted;
}

}
