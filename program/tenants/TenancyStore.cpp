/*
 * Stores and reads what belongs to one tenancy: its rent schedule, payment plan, notices and own
 * row, and the unit, applicant and offer rows a status change touches. Rent periods edited on a
 * grid go through writeSchedule, which locks the tenancy, compares the stored schedule with the
 * one the caller read, applies the change and writes the differences. writeTenancy treats the
 * tenancy row alike, but merges column by column. applyStatusChange puts both inside one outer
 * transaction, so a refusal or failure at a late step takes the earlier ones back. Callers learn
 * from the returned state whether a write was done, refused or failed.
 */
#include "program/tenants/TenancyStore.h"

#include "program/tenants/TenantStore.h"
#include "program/applicants/OfferRecords.h"
#include "program/household/RowRules.h"

#include "common/CurrentError.h"
#include "common/UnitShown.h"
#include "common/DateText.h"
#include "common/ProratedRent.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/Recordset.h"

namespace tenants {

namespace {

// Keeps a Null column apart from the stored empty date: Null comes back as a null QDate, which
// isNull() still tells from "no date".
QDate dateOrNull(const data::Recordset &r, const QString &column)
{
    const data::Field f = r[column];
    return f.isNull() ? QDate() : household::readDate(r, column, DateText::emptyDate());
}

// The values are appended in the order given, and the procedures differ in it: the rent and
// payment ones take the unit first, the notices one the tenant. Both keys are qint32, so the
// compiler does not notice a swap.
bool readTenancy(data::Connection &connection, const QString &procedure, qint32 first, qint32 second,
                 const QString &firstName, const QString &secondName, data::Recordset *rows)
{
    data::Command c(connection);
    c.setProcedure(procedure);
    c.appendInteger(firstName, first);
    c.appendInteger(secondName, second);
    return c.execute(rows);
}

// The four values stand in the order of the columns in both the INSERT and the UPDATE of a rent
// period, whose markers are positional. The INSERT puts its keys before them, the UPDATE its ID
// after them; a new column has to go into both statements and here at the same place.
void appendRentValues(data::Command &c, const RentRow &row)
{
    // A period added on the screen has no dates yet: they stay Null until entered.
    c.appendCurrency(QStringLiteral("Rent"), row.Rent);
    household::appendDate(c, QStringLiteral("StartDate"), row.StartDate);
    household::appendDate(c, QStringLiteral("EndDate"), row.EndDate);
    // An empty QVariant writes Null, which readRentSchedule turns back into no value. Writing 0
    // instead would make an ordinary period read back as a first month prorated from 0.00.
    c.append(QStringLiteral("ProratedFrom"), data::DataType::Currency, data::Direction::Input,
             row.ProratedFrom ? QVariant(row.ProratedFrom->raw()) : QVariant());
}

// Shared by the INSERT and the UPDATE of a plan row, so its order must match both column lists.
// Unlike a rent period, a plan row never stores a Null date: storedDate turns a null one into the
// empty date.
void appendPaymentValues(data::Command &c, const PaymentRow &row)
{
    c.appendInteger(QStringLiteral("PaymentType_ID"), row.PaymentType_ID);
    c.appendSmallInt(QStringLiteral("DueDay"), row.DueDay);
    c.appendCurrency(QStringLiteral("Amount"), row.Amount);
    c.appendSmallInt(QStringLiteral("PayDay"), row.PayDay);
    household::appendDate(c, QStringLiteral("StartDate"), storedDate(row.StartDate));
    household::appendDate(c, QStringLiteral("EndDate"), storedDate(row.EndDate));
}

// The statement takes the ID as its one marker. The number of rows deleted is not looked at here,
// whereas the updates go through household::executeOne.
bool deleteById(data::Connection &connection, const QString &sql, qint32 id)
{
    data::Command c(connection);
    c.setText(sql);
    c.appendInteger(QStringLiteral("ID"), id);
    return c.execute();
}

// The statement passed in must have its markers in the order rent, tenant, unit. The tenant comes
// first here, the other way round from the INSERT of a rent period.
bool storeTenancyAmount(data::Connection &connection, const QString &sql, qint32 tenantId, qint32 unitId, Currency rent)
{
    data::Command c(connection);
    c.setText(sql);
    c.appendCurrency(QStringLiteral("Rent"), rent);
    c.appendInteger(QStringLiteral("Tenant_ID"), tenantId);
    c.appendInteger(QStringLiteral("Unit_ID"), unitId);
    return household::executeOne(c, QStringLiteral("tenancy"));
}

}

// The list is cleared only after the query has succeeded, so a failed read leaves the caller's
// periods as they were. The periods keep the order the procedure returns, and startSchedule relies
// on it when it takes first() as the start of the schedule.
bool readRentSchedule(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<RentRow> *rows)
{
    data::Recordset r;
    if (!readTenancy(connection, QStringLiteral("sprUnitRentByTent"), unitId, tenantId, QStringLiteral("UID"),
                     QStringLiteral("TID"), &r))
        return false;
    rows->clear();
    rows->reserve(r.recordCount());
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        RentRow row;
        row.ID = r[QStringLiteral("ID")].toInt();
        row.Rent = r[QStringLiteral("Rent")].toCurrency();
        row.StartDate = dateOrNull(r, QStringLiteral("StartDate"));
        row.EndDate = dateOrNull(r, QStringLiteral("EndDate"));
        if (const data::Field monthly = r[QStringLiteral("ProratedFrom")]; !monthly.isNull())
            row.ProratedFrom = monthly.toCurrency();
        rows->append(row);
    }
    return true;
}

// The SELECT in the same batch returns the key of the new row, which goes into row->ID; from then
// on the period counts as stored and no longer as being entered.
bool insertRentRow(data::Connection &connection, qint32 tenantId, qint32 unitId, RentRow *row)
{
    data::Command c(connection);
    c.setText(QStringLiteral("INSERT INTO [UnitRent] ([Unit_ID],[Tenant_ID],[Rent],[StartDate],[EndDate],[ProratedFrom]) "
                             "VALUES (?,?,?,?,?,?);SELECT @@IDENTITY AS ID;"));
    c.appendInteger(QStringLiteral("Unit_ID"), unitId);
    c.appendInteger(QStringLiteral("Tenant_ID"), tenantId);
    appendRentValues(c, *row);
    return household::executeInsert(c, &row->ID);
}

// The period is found by its own key alone, and its unit and tenant are not written: an update
// cannot move a period to another tenancy.
bool updateRentRow(data::Connection &connection, const RentRow &row)
{
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [UnitRent] SET [Rent]=?,[StartDate]=?,[EndDate]=?,[ProratedFrom]=? WHERE ([ID]=?);"));
    appendRentValues(c, row);
    c.appendInteger(QStringLiteral("ID"), row.ID);
    return household::executeOne(c, QStringLiteral("rent period"));
}

bool deleteRentRow(data::Connection &connection, qint32 id)
{
    return deleteById(connection, QStringLiteral("DELETE FROM [UnitRent] WHERE ([ID]=?);"), id);
}

namespace {

// Returns false so that a caller can set the error and fail in one expression, as holdTenancy
// does.
bool tenancyGone()
{
    CurrentError::set(ErrorNumbers::InvalidCall, QStringLiteral("The tenancy no longer exists."));
    return false;
}

// The tenancy's row, held until the write ends: writers of one tenancy or its schedule take
// it in turn.
bool holdTenancy(data::Connection &connection, qint32 tenantId, qint32 unitId)
{
    bool ok = false;
    // The column selected is not used; the query is there for the lock and to show that the row
    // exists. The lock lasts as long as the transaction around it, so a caller must have one open
    // first.
    const data::Recordset r = connection.query(
        QStringLiteral("SELECT [Tenant_ID] FROM [TenantUnit] WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?) {FOR UPDATE};"),
        {tenantId, unitId}, &ok);
    if (!ok)
        return false;
    // A query that ran but found no row is reported as a tenancy gone, apart from a query that
    // failed, which returned above.
    return !r.isEmpty() || tenancyGone();
}

// Turns the difference between two schedules into statements. With periods 4 and 5 before, and 5
// with a new end plus one without a key wanted, it deletes 4, updates 5 and inserts the new one.
// It takes no lock and does not commit: writeSchedule does both around it.
bool writeChanges(data::Connection &connection, qint32 tenantId, qint32 unitId, const QVector<RentRow> &before,
                  QVector<RentRow> *wanted)
{
    // A period that was stored and is missing from the wanted ones has been removed by the change.
    for (const RentRow &old : before)
        if (rowOfPeriod(*wanted, old.ID) < 0 && !deleteRentRow(connection, old.ID))
            return false;
    for (RentRow &r : *wanted) {
        if (beingEntered(r)) {
            if (!insertRentRow(connection, tenantId, unitId, &r))
                return false;
            continue;
        }
        // A key that was not stored before cannot be updated. It means the change put in a period
        // that belongs to no row read under the lock, so the whole write fails.
        const int was = rowOfPeriod(before, r.ID);
        if (was < 0) {
            CurrentError::set(ErrorNumbers::InvalidCall, QStringLiteral("The rent period to be updated no longer exists."));
            return false;
        }
        // Two lists of one period each let sameSchedule do the comparison, so a period left as it
        // was costs no UPDATE.
        if (!sameSchedule({before[was]}, {r}) && !updateRentRow(connection, r))
            return false;
    }
    return true;
}

// A write of a grid's periods: the stored ones as read, the ones being entered kept after them
// (all but the row skipped).
ScheduleWrite writeGrid(data::Connection &connection, qint32 tenantId, qint32 unitId, int skip,
                        const ScheduleChange &change, QVector<RentRow> *rows)
{
    // Periods still being entered have no row in the database. Left in, they would make the
    // comparison in writeSchedule find a difference each time.
    const QVector<RentRow> read = storedPeriods(*rows);
    QVector<RentRow> stored;
    const ScheduleWrite written = writeSchedule(connection, tenantId, unitId, read, change, &stored);
    // After a write the grid shows the stored periods and then those still being entered. When the
    // schedule had changed elsewhere, the grid becomes the stored schedule alone, and the user
    // starts again from that. A failure leaves the grid untouched.
    if (written == ScheduleWrite::Written)
        *rows = storedThenEntered(stored, *rows, skip);
    else if (written == ScheduleWrite::Changed)
        *rows = stored;
    return written;
}

}

// The single path for changing a schedule. The change function gets a copy of the stored periods
// and may edit, add or remove; returning false gives the write up. *stored is set for Written and
// Changed, and keeps its old value for Failed.
ScheduleWrite writeSchedule(data::Connection &connection, qint32 tenantId, qint32 unitId, const QVector<RentRow> &read,
                            const ScheduleChange &change, QVector<RentRow> *stored)
{
    data::LockingTransaction transaction(connection);
    QVector<RentRow> before;
    // The lock comes before the read. The other way round, another writer could alter the schedule
    // between the comparison below and the statements that rest on it.
    if (!transaction.isActive() || !holdTenancy(connection, tenantId, unitId)
        || !readRentSchedule(connection, tenantId, unitId, &before))
        return ScheduleWrite::Failed;
    // The caller decided on its change while looking at the periods in read. If these are no
    // longer the stored ones, nothing is written and the caller gets the current schedule to show.
    if (!sameSchedule(read, before)) {
        *stored = before;
        return ScheduleWrite::Changed;
    }
    // A copy, because before must stay as stored for writeChanges to compare against.
    QVector<RentRow> wanted = before;
    if (!change(&wanted))
        return ScheduleWrite::Failed;
    // Run after the change, so it also sees periods just added. With an open period from January 1
    // and a new one from July 1, the first now ends on June 30, and writeChanges stores that too.
    endOpenPeriods(&wanted);
    // Read again rather than taken from wanted, so that the caller gets the keys and the order as
    // the database has them. It goes to *stored only once the commit has succeeded.
    QVector<RentRow> after;
    if (!writeChanges(connection, tenantId, unitId, before, &wanted)
        || !readRentSchedule(connection, tenantId, unitId, &after) || !transaction.commit())
        return ScheduleWrite::Failed;
    *stored = after;
    return ScheduleWrite::Written;
}

// A new period without a start or an amount above 0.00 stays on the grid and gives Kept, with no
// access to the database. Once complete it is inserted; a period with a key is written on each
// call, complete or not.
ScheduleWrite storeTypedPeriod(data::Connection &connection, qint32 tenantId, qint32 unitId, int row,
                               const RentRow &period, QVector<RentRow> *rows)
{
    if (beingEntered(period) && !periodComplete(period)) {
        (*rows)[row] = period;
        return ScheduleWrite::Kept;
    }
    // The row is passed as the one to skip: once inserted it comes back among the stored periods,
    // and keeping the typed row as well would show it twice.
    return writeGrid(connection, tenantId, unitId, row, [&period](QVector<RentRow> *periods) {
        if (beingEntered(period))
            periods->append(period);
        else if (const int at = rowOfPeriod(*periods, period.ID); at >= 0)
            (*periods)[at] = period;
        return true;
    }, rows);
}

// The row must be a valid position in the grid. A period never stored is just taken off the grid
// (Kept); a stored one is deleted through writeGrid and so is subject to the same check for
// changes made elsewhere.
ScheduleWrite removePeriod(data::Connection &connection, qint32 tenantId, qint32 unitId, int row, QVector<RentRow> *rows)
{
    // Copied before anything changes, as the lambda runs later, on another list.
    const qint32 id = rows->at(row).ID;
    if (beingEntered(rows->at(row))) {
        rows->removeAt(row);
        return ScheduleWrite::Kept;
    }
    return writeGrid(connection, tenantId, unitId, row, [id](QVector<RentRow> *periods) {
        if (const int at = rowOfPeriod(*periods, id); at >= 0)
            periods->removeAt(at);
        return true;
    }, rows);
}

// As with the schedule, the list is cleared only after a successful query. Null dates become the
// empty date here, so code working on plan rows meets one form of "no date" instead of two.
bool readPaymentPlan(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<PaymentRow> *rows)
{
    data::Recordset r;
    if (!readTenancy(connection, QStringLiteral("sprUnitPaymentByTent"), unitId, tenantId, QStringLiteral("UID"),
                     QStringLiteral("TID"), &r))
        return false;
    rows->clear();
    rows->reserve(r.recordCount());
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        PaymentRow row;
        row.ID = r[QStringLiteral("ID")].toInt();
        row.PaymentType_ID = r[QStringLiteral("PaymentType_ID")].toInt();
        row.DueDay = r[QStringLiteral("DueDay")].toInt();
        row.Amount = r[QStringLiteral("Amount")].toCurrency();
        row.PayDay = r[QStringLiteral("PayDay")].toInt();
        row.StartDate = storedDate(dateOrNull(r, QStringLiteral("StartDate")));
        row.EndDate = storedDate(dateOrNull(r, QStringLiteral("EndDate")));
        rows->append(row);
    }
    return true;
}

// The unit and tenant go first, then the six values in the order appendPaymentValues gives them.
// The new key lands in row->ID, which makes the next write of the row an update.
bool insertPaymentRow(data::Connection &connection, qint32 tenantId, qint32 unitId, PaymentRow *row)
{
    data::Command c(connection);
    c.setText(QStringLiteral("INSERT INTO [UnitPayment] ([Unit_ID],[Tenant_ID],[PaymentType_ID],[DueDay],[Amount],[PayDay],"
                             "[StartDate],[EndDate]) VALUES (?,?,?,?,?,?,?,?);SELECT @@IDENTITY AS ID;"));
    c.appendInteger(QStringLiteral("Unit_ID"), unitId);
    c.appendInteger(QStringLiteral("Tenant_ID"), tenantId);
    appendPaymentValues(c, *row);
    return household::executeInsert(c, &row->ID);
}

bool updatePaymentRow(data::Connection &connection, const PaymentRow &row)
{
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [UnitPayment] SET [PaymentType_ID]=?,[DueDay]=?,[Amount]=?,[PayDay]=?,[StartDate]=?,"
                             "[EndDate]=? WHERE ([ID]=?);"));
    // The values fill the six markers of the SET list, so the ID must come after them.
    appendPaymentValues(c, row);
    c.appendInteger(QStringLiteral("ID"), row.ID);
    return household::executeOne(c, QStringLiteral("payment plan row"));
}

bool deletePaymentRow(data::Connection &connection, qint32 id)
{
    return deleteById(connection, QStringLiteral("DELETE FROM [UnitPayment] WHERE ([ID]=?);"), id);
}

// Here the tenant is the first parameter of the procedure and the unit the second, unlike the two
// reads above.
bool readNotices(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<NoticeInfo> *notices)
{
    data::Recordset r;
    if (!readTenancy(connection, QStringLiteral("sprNoticesByTent"), tenantId, unitId, QStringLiteral("TID"),
                     QStringLiteral("UID"), &r))
        return false;
    notices->clear();
    notices->reserve(r.recordCount());
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        NoticeInfo n;
        n.ID = r[QStringLiteral("ID")].toInt();
        n.Tenant_ID = r[QStringLiteral("Tenant_ID")].toInt();
        n.Unit_ID = r[QStringLiteral("Unit_ID")].toInt();
        n.NoticeType_ID = r[QStringLiteral("NoticeType_ID")].toInt();
        n.DateGiven = storedDate(dateOrNull(r, QStringLiteral("DateGiven")));
        n.DateInEffect = storedDate(dateOrNull(r, QStringLiteral("DateInEffect")));
        n.Printed = r[QStringLiteral("Printed")].toInt();
        n.Comment = household::readText(r, QStringLiteral("Comment"));
        notices->append(n);
    }
    return true;
}

// An ID of 0 means a notice not stored yet: it is inserted and gets its key, so storing the same
// object again updates it. Both statements list the columns from type to printed in the same
// order, which lets them share the appends below; just the keys differ, two before for the insert
// and one after for the update.
bool storeNotice(data::Connection &connection, NoticeInfo *notice)
{
    data::Command c(connection);
    const bool insert = notice->ID == 0;
    if (insert) {
        c.setText(QStringLiteral("INSERT INTO [Notice] ([Tenant_ID],[Unit_ID],[NoticeType_ID],[DateGiven],[DateInEffect],"
                                 "[Comment],[Printed]) VALUES (?,?,?,?,?,?,?);SELECT @@IDENTITY AS ID;"));
        c.appendInteger(QStringLiteral("Tenant_ID"), notice->Tenant_ID);
        c.appendInteger(QStringLiteral("Unit_ID"), notice->Unit_ID);
    } else {
        // Tenant and unit are left out: a stored notice stays with its tenancy whatever the object
        // says.
        c.setText(QStringLiteral("UPDATE [Notice] SET [NoticeType_ID]=?,[DateGiven]=?,[DateInEffect]=?,[Comment]=?,"
                                 "[Printed]=? WHERE ([ID]=?);"));
    }
    c.appendInteger(QStringLiteral("NoticeType_ID"), notice->NoticeType_ID);
    household::appendDate(c, QStringLiteral("DateGiven"), storedDate(notice->DateGiven));
    household::appendDate(c, QStringLiteral("DateInEffect"), storedDate(notice->DateInEffect));
    // Cut to the column's width of 250 characters; a longer comment loses its end without an
    // error.
    c.appendText(QStringLiteral("Comment"), notice->Comment.left(widths::NoticeComment), widths::NoticeComment);
    // Stored as a flag: a value of 3 is written as 1.
    c.appendSmallInt(QStringLiteral("Printed"), notice->Printed != 0 ? 1 : 0);
    if (insert)
        return household::executeInsert(c, &notice->ID);
    c.appendInteger(QStringLiteral("ID"), notice->ID);
    return household::executeOne(c, QStringLiteral("notice"));
}

bool storeFirstRent(data::Connection &connection, qint32 tenantId, qint32 unitId, Currency rent)
{
    return storeTenancyAmount(connection,
                              QStringLiteral("UPDATE [TenantUnit] SET [FirstRent]=? WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?);"),
                              tenantId, unitId, rent);
}

bool storeLastRent(data::Connection &connection, qint32 tenantId, qint32 unitId, Currency rent)
{
    return storeTenancyAmount(connection,
                              QStringLiteral("UPDATE [TenantUnit] SET [LastRent]=? WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?);"),
                              tenantId, unitId, rent);
}

// Returns false when the query fails. A unit that does not exist gives true with *found false, and
// both scales then keep the caller's values, so *found has to be checked before they are used.
bool readUnitScales(data::Connection &connection, qint32 unitId, Currency *pScale, Currency *mScale, bool *found)
{
    *found = false;
    bool ok = false;
    data::Recordset r = connection.query(QStringLiteral("SELECT [PScale],[MScale] FROM [Unit] WHERE ([ID]=?);"), {unitId}, &ok);
    if (!ok)
        return false;
    if (r.isEmpty())
        return true;
    r.moveFirst();
    *found = true;
    *pScale = r[QStringLiteral("PScale")].toCurrency();
    *mScale = r[QStringLiteral("MScale")].toCurrency();
    return true;
}

namespace {

// Opens no transaction itself. Both callers have one open, which keeps the unit's status in step
// with the tenancy that takes or leaves it.
bool setUnitStatus(data::Connection &connection, qint32 unitId, qint32 status)
{
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [Unit] SET [Status]=? WHERE ([ID]=?);"));
    c.appendSmallInt(QStringLiteral("Status"), status);
    c.appendInteger(QStringLiteral("ID"), unitId);
    return household::executeOne(c, QStringLiteral("unit"));
}

// The applicant back on the list and the offer it accepted declined; a missing applicant
// has no offer to decline.
bool returnApplicant(data::Connection &connection, qint32 applicantId, const QDate &today)
{
    bool ok = false;
    data::Recordset r = connection.query(QStringLiteral("SELECT [ID],[Offer_ID],[OffersMade] FROM [Applicant] WHERE ([ID]=?);"),
                                         {applicantId}, &ok);
    if (!ok)
        return false;
    if (r.isEmpty())
        return true;
    r.moveFirst();
    // Taken before the UPDATE below, which sets Offer_ID to 0; afterwards the offer to decline
    // could no longer be found from the applicant.
    const qint32 offerId = r[QStringLiteral("Offer_ID")].toInt();
    const qint32 offersMade = r[QStringLiteral("OffersMade")].toInt();
    data::Command a(connection);
    a.setText(QStringLiteral("UPDATE [Applicant] SET [Status]=?,[StatusChange]=?,[Offer_ID]=0 WHERE ([ID]=?);"));
    // The count of offers decides: an applicant with 2 made goes back to Applied, one with 3
    // becomes Rejected.
    a.appendSmallInt(QStringLiteral("Status"), returnedApplicantStatus(offersMade));
    household::appendDate(a, QStringLiteral("StatusChange"), today);
    a.appendInteger(QStringLiteral("ID"), applicantId);
    if (!household::executeOne(a, QStringLiteral("applicant")))
        return false;
    // 0 stands for no offer, so the applicant's row was all there was to write.
    if (offerId == 0)
        return true;
    data::Command o(connection);
    o.setText(QStringLiteral("UPDATE [Offer] SET [Status]=?,[StatusChange]=? WHERE ([ID]=?);"));
    o.appendSmallInt(QStringLiteral("Status"), applicants::offerDeclined);
    household::appendDate(o, QStringLiteral("StatusChange"), today);
    o.appendInteger(QStringLiteral("ID"), offerId);
    return o.execute();
}

// Starts the schedule today, then stores the first month's rent that follows from it. It runs
// inside the status change's transaction, so returning false undoes the schedule as well. A
// tenancy whose move-in lies before today gets its schedule written but keeps its first month's
// rent.
bool startSchedule(data::Connection &connection, const TenantInfo &info, const QVector<RentRow> &read,
                   const ProratedTable &table, const QDate &today, TransitionResult *result)
{
    // With the market-rent switch on, the market rent is both what the schedule starts at and what
    // the first month is worked out from.
    const Currency rent = info.IsMarketRent != 0 ? info.MarketRent : info.Rent;
    // Filled by the lambda while writeSchedule runs and read again below for the monthly rent and
    // whether the tenancy goes on. It has meaning only after Written, as the lambda is not called
    // when the schedule had changed.
    TenancyStart start;
    const ScheduleWrite written = writeSchedule(connection, info.Tenant_ID, info.Unit_ID, read,
                                                [&](QVector<RentRow> *rows) {
                                                    // writeSchedule ends open periods too, but only
                                                    // after this lambda, which is too late for
                                                    // tenancyStart: it would take an open period with a
                                                    // later one behind it as still running today.
                                                    endOpenPeriods(rows);
                                                    start = tenancyStart(*rows, today, rent, table);
                                                    if (start.updateFirst)
                                                        rows->first() = start.first;
                                                    *rows += start.added;
                                                    return true;
                                                },
                                                &result->schedule);
    // Lets the caller tell a schedule changed elsewhere from a failure, as both return false.
    // result->schedule then holds the stored periods.
    result->scheduleChanged = written == ScheduleWrite::Changed;
    if (written != ScheduleWrite::Written)
        return false;
    // A notice withdrawn keeps the move-in, and with it the first month as recorded.
    if (!isNoDate(info.MoveIn) && info.MoveIn < today)
        return true;
    // The first month's rent of the tenancy going on from today, at the rent of the period that
    // goes on, if one does.
    result->firstRent = firstMonthRent(table, start.continued ? today : result->schedule.first().StartDate,
                                       info.IsMarketRent == 0 ? start.monthly : rent);
    // A Null factor in the table keeps the stored first month's rent.
    return !result->firstRent || storeFirstRent(connection, info.Tenant_ID, info.Unit_ID, *result->firstRent);
}

}

// Finds another tenancy that holds the unit on the day. True with an empty *holder means the unit
// is free; false means the question could not be answered and must not be taken as free.
bool unitHolder(data::Connection &connection, qint32 unitId, const QDate &day, qint32 exceptTenantId,
                std::optional<UnitHolder> *holder)
{
    holder->reset();
    // Sets the status to itself: no value changes, but the unit's row is locked for writing. Two
    // workstations letting the same unit thus take turns, and the second one's query sees the
    // first one's tenancy. This works only inside a transaction the caller keeps open until its
    // own write, as both callers do.
    data::Command lock(connection);
    lock.setText(QStringLiteral("UPDATE [Unit] SET [Status]=[Status] WHERE ([ID]=?);"));
    lock.appendInteger(QStringLiteral("ID"), unitId);
    if (!household::executeOne(lock, QStringLiteral("unit")))
        return false;
    const unitshown::HoldCondition holds = unitshown::holdsUnitFrom(QStringLiteral("[TenantUnit]"), day);
    bool ok = false;
    // The outer joins keep a tenancy without an applicant or contact in the result; an inner join
    // would drop it and the unit would look free. The values of the condition follow the two keys
    // because its markers come last in the text.
    data::Recordset r = connection.query(
        QStringLiteral("SELECT [TenantUnit].[Tenant_ID], [Tenant].[TenantNumber], [Contact].[FirstName], [Contact].[LastName] "
                       "FROM [TenantUnit] "
                       "LEFT OUTER JOIN [Tenant] ON [Tenant].[ID] = [TenantUnit].[Tenant_ID] "
                       "LEFT OUTER JOIN [Applicant] ON [Applicant].[ID] = [TenantUnit].[Applicant_ID] "
                       "LEFT OUTER JOIN [Contact] ON [Contact].[ID] = [Applicant].[Contact_ID] "
                       "WHERE [TenantUnit].[Unit_ID] = ? AND [TenantUnit].[Tenant_ID] <> ? AND ")
            + holds.sql + QStringLiteral(" ORDER BY [TenantUnit].[Tenant_ID];"),
        QVariantList{unitId, exceptTenantId} + holds.values, &ok);
    if (!ok)
        return false;
    // Of several holders the one with the lowest tenant key is named; one is enough to refuse.
    if (!r.isEmpty()) {
        r.moveFirst();
        *holder = UnitHolder{r[QStringLiteral("Tenant_ID")].toInt(), household::readText(r, QStringLiteral("TenantNumber")),
                             household::readText(r, QStringLiteral("FirstName")),
                             household::readText(r, QStringLiteral("LastName"))};
    }
    return true;
}

// Merges three versions of the row: as the screen read it, as the screen wants it, and as stored
// now. If another workstation changed the move-out reason while this one changed the status, both
// stand. If both changed the status to different values, nothing is written and the stored row
// goes back as Changed.
TenancyWritten writeTenancy(data::Connection &connection, const TenantInfo &read, const TenantInfo &info,
                            const QString &login, const QDate &today)
{
    TenancyWritten result;
    data::LockingTransaction transaction(connection, data::LockingTransaction::Copies::Rewritten);
    TenantInfo stored;
    if (!transaction.isActive() || !holdTenancy(connection, info.Tenant_ID, info.Unit_ID))
        return result;
    // Read after the lock is taken, so the row merged against cannot change before it is written.
    switch (readTenant(connection, info.Tenant_ID, info.Unit_ID, &stored)) {
    case TenantRead::Found:
        break;
    case TenantRead::NotFound:
        // Called for the error it sets; its return value is not needed here.
        tenancyGone();
        return result;
    case TenantRead::Failed:
        return result;
    }
    TenantInfo merged;
    if (!mergeTenancyColumns(read, info, stored, &merged)) {
        result.write = TenancyWrite::Changed;
        result.stored = stored;
        return result;
    }
    // Compares with the stored status, not the one the screen read: a tenancy that another
    // workstation has already made Current holds its unit and needs no second check.
    if (comesToHoldUnit(stored.Status, merged.Status)) {
        if (!unitHolder(connection, info.Unit_ID, today, info.Tenant_ID, &result.heldBy))
            return result;
        // A refusal, not an error: the caller gets the other tenant's number and name to show.
        if (result.heldBy) {
            result.write = TenancyWrite::Held;
            return result;
        }
        // Written in the same transaction as the tenancy, so the unit is not marked occupied if
        // the rows below fail.
        if (!setUnitStatus(connection, info.Unit_ID, applicants::unitOccupied))
            return result;
    }
    if (!writeTenantRows(connection, merged, login) || !transaction.commit())
        return result;
    result.write = TenancyWrite::Written;
    // The row as read under the lock with the tenancy columns just written, which gives the caller
    // the stored state of those columns to compare its next change with.
    result.stored = withTenancyColumns(stored, merged);
    return result;
}

namespace {

// One attempt at the whole change. The order is: check the unit, write the tenancy, then
// applicant, unit and schedule as the action asks, and commit last. On false, result->tenancy and
// result->scheduleChanged tell a refusal from a failure.
bool applyStatusChangeOnce(data::Connection &connection, const TenantInfo &read, const TenantInfo &info,
                           StatusAction action, const QVector<RentRow> &scheduleRead, const QString &login,
                           const ProratedTable &table, const QDate &today, TransitionResult *result)
{
    const TransitionWrites writes = transitionWrites(action);
    // The tenancy's rows it may write are what the copies name: the lock is taken alone from
    // the start, never raised from shared while holding it.
    data::LockingTransaction transaction(connection, data::LockingTransaction::Copies::Rewritten);
    if (!transaction.isActive())
        return false;
    // Asked before the first write. writeTenancy asks again by itself when the status comes to
    // hold the unit, but an action can need a free unit whatever the stored status says.
    if (writes.unitMustBeFree) {
        if (!unitHolder(connection, info.Unit_ID, today, info.Tenant_ID, &result->tenancy.heldBy))
            return false;
        if (result->tenancy.heldBy) {
            result->tenancy.write = TenancyWrite::Held;
            return false;
        }
    }
    // writeTenancy commits a transaction of its own inside this one, yet its rows last only if the
    // commit further down succeeds too.
    if (writes.tenantRows) {
        result->tenancy = writeTenancy(connection, read, info, login, today);
        if (result->tenancy.write != TenancyWrite::Written)
            return false;
    }
    // Each step runs only if its flag is set, and the first that fails skips the rest, the commit
    // included.
    if ((writes.returnApplicant && !returnApplicant(connection, info.Applicant_ID, today))
        || (writes.vacateUnit && !setUnitStatus(connection, info.Unit_ID, applicants::unitVacant))
        || (writes.startSchedule && !startSchedule(connection, info, scheduleRead, table, today, result)) || !transaction.commit()) {
        // The tenancy rows went back with the rest.
        result->tenancy.write = TenancyWrite::Failed;
        return false;
    }
    return true;
}

}

// Runs the attempt under data::runWrite and returns its outcome. The caller's *result is both
// input and output: it is saved at entry and restored at the start of each run.
bool applyStatusChange(data::Connection &connection, const TenantInfo &read, const TenantInfo &info, StatusAction action,
                       const QVector<RentRow> &scheduleRead, const QString &login, const ProratedTable &table,
                       const QDate &today, TransitionResult *result)
{
    // Should runWrite call the lambda more than once, a holder, schedule or first rent left by one
    // run must not pass for the outcome of the next.
    const TransitionResult before = *result;
    return data::runWrite(connection, data::CopiesWrite::StatusChange, [&] {
        *result = before;
        return applyStatusChangeOnce(connection, read, info, action, scheduleRead, login, table, today, result);
    });
}

}
