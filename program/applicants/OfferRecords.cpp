/*
 * Keeps the offer rows of applicants and the unit statuses that follow from them. Creating,
 * closing, removing and saving offers each run in one transaction: the offer row is written first,
 * then the unit is marked or freed, and creating and removing also store the applicant's offer
 * count again. An offer can be changed only while its stored status is 0, which the statements
 * test again as they write, so an answer given elsewhere comes back as NotOpen and is not
 * overwritten. The remaining functions read offers, properties and units for display and work out
 * dates from them.
 */
#include "program/applicants/OfferRecords.h"

#include "program/household/RowRules.h"

#include "common/UnitShown.h"
#include "common/CurrentError.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"

namespace applicants {

// A status outside the five known ones gives a null string, so a caller can show the result
// without testing the number first.
QString offerStatusText(qint32 status)
{
    switch (status) {
    case offerOffered: return QStringLiteral("Offered");
    case offerAccepted: return QStringLiteral("Accepted");
    case offerDeclined: return QStringLiteral("Declined");
    case offerExpired: return QStringLiteral("Expired");
    case offerRefused: return QStringLiteral("Refused");
    default: return QString();
    }
}

QString unitStatusWord(qint32 status)
{
    switch (status) {
    case unitVacant: return QStringLiteral("Vacant");
    case unitOccupied: return QStringLiteral("Occupied");
    case unitUnavailable: return QStringLiteral("Unavailable");
    case unitDeleted: return QStringLiteral("Deleted");
    case unitOffered: return QStringLiteral("Offered");
    default: return QString();
    }
}

// Counts calendar days from the offer date: 30 January with 5 days gives 4 February, and 0 days
// gives the offer date itself. Null days or an invalid offer date mean there is no expiry at all.
std::optional<QDate> offerExpiry(const QDate &offerDate, const QVariant &offerDays)
{
    if (offerDays.isNull() || !offerDate.isValid())
        return std::nullopt;
    return offerDate.addDays(offerDays.toLongLong());
}

// A wanted date before 1900 is treated as no date, just like an invalid one: 30 December 1899
// gives today, while 1 January 1900 is kept. A wanted date that has already passed is also kept.
QDate proposedMoveIn(const QDate &wantedMoveIn, const QDate &today)
{
    return wantedMoveIn.isValid() && wantedMoveIn >= QDate(1900, 1, 1) ? wantedMoveIn : today;
}

// Fills the list in the order of the offer IDs. The list is cleared before the query, so after a
// failed read it is empty and does not hold the previous applicant's offers.
bool readStoredOffers(data::Connection &connection, qint32 applicantId, QVector<StoredOffer> *offers)
{
    offers->clear();
    bool ok = false;
    // The outer joins keep an offer in the list even when its property or unit row no longer
    // exists. Only the offer's own ID is selected, so the short column names used below stay
    // unambiguous; adding [Unit].[ID] or [Property].[ID] without an alias would break that.
    data::Recordset r = connection.query(
        QStringLiteral("SELECT [Offer].[ID],[Offer].[Property_ID],[Offer].[Unit_ID],[Offer].[Status],[Offer].[StatusChange],"
                       "[Offer].[OfferRent],[Offer].[OfferDate],[Offer].[OfferExpires],[Offer].[DateAvail],[Offer].[ProMoveIn],"
                       "[Offer].[Comment],[Property].[Number],[Property].[Name],[Unit].[UnitNumber],[Unit].[Rent] "
                       "FROM [Offer] LEFT OUTER JOIN [Property] ON [Property].[ID] = [Offer].[Property_ID] "
                       "LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [Offer].[Unit_ID] "
                       "WHERE ([Offer].[Applicant_ID] = ?) ORDER BY [Offer].[ID];"),
        {applicantId}, &ok);
    if (!ok)
        return false;
    // A null column becomes an invalid QDate, the form in which StoredOffer carries a missing
    // date; storedDate turns it back when the offer is saved.
    const auto date = [&r](const char *column) {
        const data::Field f = r[QLatin1String(column)];
        return f.isNull() ? QDate() : f.toDate();
    };
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        StoredOffer o;
        o.id = r[QStringLiteral("ID")].toInt();
        o.propertyId = r[QStringLiteral("Property_ID")].toInt();
        o.unitId = r[QStringLiteral("Unit_ID")].toInt();
        o.status = r[QStringLiteral("Status")].toInt();
        o.statusChange = date("StatusChange");
        o.rent = r[QStringLiteral("OfferRent")].toCurrency();
        o.offerDate = date("OfferDate");
        o.expires = date("OfferExpires");
        o.dateAvail = date("DateAvail");
        o.proMoveIn = date("ProMoveIn");
        o.comment = r[QStringLiteral("Comment")].toText();
        o.propertyNumber = r[QStringLiteral("Number")].toText();
        o.propertyName = r[QStringLiteral("Name")].toText();
        o.unitNumber = r[QStringLiteral("UnitNumber")].toText();
        // This is the unit's own rent from the joined row, kept apart from the rent offered, which
        // was read from OfferRent above.
        o.marketRent = r[QStringLiteral("Rent")].toCurrency();
        offers->append(o);
    }
    return true;
}

// The return value tells only whether the query worked; the answer is in inactive. An Active value
// other than 1 counts as inactive. When the unit or its property is not found, the result is still
// true, with inactive false and an empty name.
bool unitPropertyInactive(data::Connection &connection, qint32 unitId, bool *inactive, QString *property)
{
    *inactive = false;
    property->clear();
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [Property].[Name],[Property].[Active] FROM [Unit] "
                       "INNER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID] WHERE ([Unit].[ID] = ?);"),
        {unitId}, &ok);
    if (!ok)
        return false;
    if (!rows.isEmpty()) {
        rows.moveFirst();
        *inactive = rows[QStringLiteral("Active")].toInt() != 1;
        *property = rows[QStringLiteral("Name")].toText().trimmed();
    }
    return true;
}

QString propertyInactive(const QString &property)
{
    return QStringLiteral("The property ") + property + QStringLiteral(" is inactive.\r\n")
           + QStringLiteral("Its units cannot be offered or let.");
}

namespace offerRows {

// Sets the unit to status 0 unless an open offer still points to it. The caller must therefore
// close, delete or move its own offer first, or that offer would itself hold the unit. With
// onlyWhenOffered, only a unit at status 4, the value markOffered writes, is changed; otherwise a
// unit at any status but 1 is.
bool freeUnit(data::Connection &connection, qint32 unitId, bool onlyWhenOffered)
{
    const QString guard = onlyWhenOffered ? QStringLiteral("([Status] = 4)") : QStringLiteral("([Status] <> 1)");
    // The unit ID is bound twice, once for the row to update and once for the subquery. No
    // affected count is asked for, because a unit that stays as it is does not count as a failure.
    return connection.execute(
        QStringLiteral("UPDATE [Unit] SET [Status] = 0 WHERE ([ID] = ?) AND %1 "
                       "AND NOT EXISTS (SELECT 1 FROM [Offer] WHERE [Offer].[Unit_ID] = ? AND [Offer].[Status] = 0);")
            .arg(guard),
        {unitId, unitId}, nullptr);
}

// Changes the unit only when it meets the free condition for the given day. A unit that does not
// meet it keeps its status, and the call still succeeds.
bool markOffered(data::Connection &connection, qint32 unitId, const QDate &today)
{
    const unitshown::HoldCondition free = unitshown::unitFreeOn(QStringLiteral("[Unit].[Status] <> 1"), today);
    // The values must follow the order of the question marks: the unit ID comes first, then those
    // belonging to the condition, whose text is appended after it.
    return connection.execute(QStringLiteral("UPDATE [Unit] SET [Status] = 4 WHERE ([Unit].[ID] = ?) AND ") + free.sql
                                  + QStringLiteral(";"),
                              QVariantList{unitId} + free.values, nullptr);
}

// Counts the rows afresh instead of adding or subtracting one, so a stored number that had drifted
// is corrected by the next insert or removal. Offers of every status are counted. It has to run
// after the insert or delete, in the same transaction.
bool storeCount(data::Connection &connection, qint32 applicantId)
{
    int affected = 0;
    if (!connection.execute(QStringLiteral("UPDATE [Applicant] SET [OffersMade] = "
                                           "(SELECT COUNT(*) FROM [Offer] WHERE [Offer].[Applicant_ID] = ?) "
                                           "WHERE ([ID] = ?);"),
                            {applicantId, applicantId}, nullptr, &affected))
        return false;
    // An update that matches no row is not a database error, so the missing applicant is reported
    // here and the caller rolls back.
    if (affected != 1) {
        CurrentError::set(ErrorNumbers::InvalidCall, QStringLiteral("The applicant of the offer no longer exists."));
        return false;
    }
    return true;
}

}

// Counts offers of every status, so a declined or expired offer still takes up a place under the
// limit in insertOffer; removing an open offer gives its place back.
bool countOffers(data::Connection &connection, qint32 applicantId, qint32 *count)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT COUNT(*) AS [N] FROM [Offer] WHERE ([Applicant_ID] = ?);"), {applicantId}, &ok);
    if (!ok)
        return false;
    rows.moveFirst();
    *count = rows.isEmpty() ? 0 : rows[QStringLiteral("N")].toInt();
    return true;
}

// Counts the open offers on a unit apart from the one given. With open offers 7 and 9 on the unit
// and 7 as the exception, the count is 1.
bool openOffersOnUnit(data::Connection &connection, qint32 unitId, qint32 exceptOfferId, qint32 *count)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT COUNT(*) AS [N] FROM [Offer] WHERE ([Unit_ID] = ?) AND ([Status] = 0) AND ([ID] <> ?);"),
        {unitId, exceptOfferId}, &ok);
    if (!ok)
        return false;
    rows.moveFirst();
    *count = rows.isEmpty() ? 0 : rows[QStringLiteral("N")].toInt();
    return true;
}

namespace {

// Takes the applicant's row lock first, so that two workstations count one after the other.
bool lockApplicant(data::Connection &connection, qint32 applicantId)
{
    int affected = 0;
    if (!connection.execute(QStringLiteral("UPDATE [Applicant] SET [OffersMade] = [OffersMade] WHERE ([ID] = ?);"),
                            {applicantId}, nullptr, &affected))
        return false;
    if (affected != 1) {
        CurrentError::set(ErrorNumbers::InvalidCall, QStringLiteral("The applicant of the offer no longer exists."));
        return false;
    }
    return true;
}

// Writes the row as Offered, whatever the caller intends to do next. The values are appended in
// the order of the question marks, so a new column needs its place in the column list, in the
// marks and in the calls below.
bool insertRow(data::Connection &connection, const NewOffer &offer, const QString &login, qint32 *newId)
{
    data::Command c(connection);
    // NOCOUNT keeps the row count of the INSERT from arriving ahead of the SELECT, so that the new
    // ID is the first result of the batch.
    c.setText(QStringLiteral("SET NOCOUNT ON;INSERT INTO [Offer] ([Applicant_ID],[Property_ID],[Unit_ID],[Status],"
                             "[StatusChange],[OfferRent],[OfferDate],[OfferExpires],[DateAvail],[ProMoveIn],[Comment],"
                             "[Entered],[EnteredBy]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?);"
                             "SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"));
    c.appendInteger(QStringLiteral("Applicant_ID"), offer.applicantId);
    c.appendInteger(QStringLiteral("Property_ID"), offer.propertyId);
    c.appendInteger(QStringLiteral("Unit_ID"), offer.unitId);
    // Without a valid today, the offer date serves as the day of the status change and of the
    // entry. insertOffer uses the same fallback when it marks the unit.
    const QDate today = offer.today.isValid() ? offer.today : offer.offerDate;
    c.appendSmallInt(QStringLiteral("Status"), offerOffered);
    c.appendDate(QStringLiteral("StatusChange"), today);
    c.appendCurrency(QStringLiteral("OfferRent"), offer.rent);
    c.appendDate(QStringLiteral("OfferDate"), offer.offerDate);
    c.appendDate(QStringLiteral("OfferExpires"), offer.expires);
    // The availability date may be missing and is then stored as null.
    c.appendDate(QStringLiteral("DateAvail"),
                 offer.dateAvail.isValid() ? std::optional<QDate>(offer.dateAvail) : std::nullopt);
    c.appendDate(QStringLiteral("ProMoveIn"), offer.proMoveIn);
    c.appendText(QStringLiteral("Comment"), offer.comment, OfferCommentWidth);
    c.appendDate(QStringLiteral("Entered"), today);
    // The login is cut to the column's width before it is bound, so a long name is shortened.
    c.appendText(QStringLiteral("EnteredBy"), login.left(household::widths::Login), household::widths::Login);
    return household::executeInsert(c, newId);
}

// Shared exit for a failed step: it undoes what the transaction has written so far and gives the
// result to return. Refusals that are not errors roll back themselves, because they return a
// different result.
OfferWrite fail(data::Transaction &transaction)
{
    transaction.rollback();
    return OfferWrite::Failed;
}

// The offer's applicant and unit, read only while it is still Offered.
bool readOpen(data::Connection &connection, qint32 offerId, qint32 *applicantId, qint32 *unitId, bool *open)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [Applicant_ID],[Unit_ID],[Status] FROM [Offer] WHERE ([ID] = ?);"), {offerId}, &ok);
    if (!ok)
        return false;
    *open = false;
    if (!rows.isEmpty()) {
        rows.moveFirst();
        *applicantId = rows[QStringLiteral("Applicant_ID")].toInt();
        *unitId = rows[QStringLiteral("Unit_ID")].toInt();
        *open = rows[QStringLiteral("Status")].toInt() == offerOffered;
    }
    return true;
}

}

// Creates an offer if the applicant is under the limit and the unit's property is active.
// LimitReached and PropertyInactive are returned before any row is inserted; Failed means that a
// step or the commit went wrong and everything was rolled back.
OfferWrite insertOffer(data::Connection &connection, const NewOffer &offer, const QString &login, qint32 *newId)
{
    data::Transaction transaction(connection);
    if (!transaction.isActive() || !lockApplicant(connection, offer.applicantId))
        return fail(transaction);
    qint32 count = 0;
    if (!countOffers(connection, offer.applicantId, &count))
        return fail(transaction);
    // The count is taken before the insert, so reaching the limit already refuses: with a limit of
    // 3, an applicant with 2 offers gets one more and one with 3 does not.
    if (count >= OfferLimit) {
        transaction.rollback();
        return OfferWrite::LimitReached;
    }
    bool inactive = false;
    QString property;
    if (!unitPropertyInactive(connection, offer.unitId, &inactive, &property))
        return fail(transaction);
    if (inactive) {
        transaction.rollback();
        return OfferWrite::PropertyInactive;
    }
    // The order matters: the count is stored after the insert so that it includes the new row. The
    // chain stops at the first step that fails, and the rollback then takes back the steps before
    // it.
    if (!insertRow(connection, offer, login, newId)
        || !offerRows::markOffered(connection, offer.unitId, offer.today.isValid() ? offer.today : offer.offerDate)
        || !offerRows::storeCount(connection, offer.applicantId) || !transaction.commit())
        return fail(transaction);
    return OfferWrite::Written;
}

// Ends an open offer without a tenancy. Accepted is refused as a status here because acceptance
// involves further writes, to the tenant, the tenancy and the unit, which this function does not
// make.
OfferWrite closeOffer(data::Connection &connection, qint32 offerId, qint32 status, const QString &login)
{
    if (status != offerDeclined && status != offerExpired && status != offerRefused) {
        CurrentError::set(ErrorNumbers::InvalidCall, QStringLiteral("An offer can only be declined, expired or refused."));
        return OfferWrite::Failed;
    }
    data::Transaction transaction(connection);
    qint32 applicantId = 0;
    qint32 unitId = 0;
    bool open = false;
    if (!transaction.isActive() || !readOpen(connection, offerId, &applicantId, &unitId, &open))
        return fail(transaction);
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [Offer] SET [Status]=?,[StatusChange]=?,[Maintained]=?,[MaintainedBy]=? "
                             "WHERE ([ID]=?) AND ([Status]=0);"));
    c.appendSmallInt(QStringLiteral("Status"), status);
    c.appendDate(QStringLiteral("StatusChange"), QDate::currentDate());
    // Fills the two marks for Maintained and MaintainedBy, so it must stay between the status
    // change date and the ID.
    household::appendStamps(c, false, login);
    c.appendInteger(QStringLiteral("ID"), offerId);
    if (!open) {
        transaction.rollback();
        return OfferWrite::NotOpen;
    }
    int affected = 0;
    if (!c.execute(nullptr, &affected))
        return fail(transaction);
    // The offer was open when it was read, but another workstation may have answered it since. The
    // status test in the UPDATE then matches no row, and that answer is left standing.
    if (affected != 1) {
        transaction.rollback();
        return OfferWrite::NotOpen;
    }
    // By now the offer is no longer at status 0, so it does not hold the unit itself; another open
    // offer on the same unit still does.
    if (!offerRows::freeUnit(connection, unitId, false) || !transaction.commit())
        return fail(transaction);
    return OfferWrite::Written;
}

// Deletes an offer only while it is open; one that has been answered stays on record. The
// applicant's ID is read before the delete, since the count has to be stored afterwards and the
// row is gone by then.
OfferWrite removeOffer(data::Connection &connection, qint32 offerId)
{
    data::Transaction transaction(connection);
    qint32 applicantId = 0;
    qint32 unitId = 0;
    bool open = false;
    if (!transaction.isActive() || !readOpen(connection, offerId, &applicantId, &unitId, &open))
        return fail(transaction);
    int affected = 0;
    if (!open) {
        transaction.rollback();
        return OfferWrite::NotOpen;
    }
    if (!connection.execute(QStringLiteral("DELETE FROM [Offer] WHERE ([ID] = ?) AND ([Status] = 0);"), {offerId},
                            nullptr, &affected))
        return fail(transaction);
    if (affected != 1) {
        transaction.rollback();
        return OfferWrite::NotOpen;
    }
    // Both steps rely on the row being deleted already: the unit is freed only when no open offer
    // is left on it, and the count must leave this offer out.
    if (!offerRows::freeUnit(connection, unitId, true) || !offerRows::storeCount(connection, applicantId)
        || !transaction.commit())
        return fail(transaction);
    return OfferWrite::Written;
}

namespace {

// One column of an open offer; the column comes from this file's fixed names only.
template <class Append>
OfferWrite updateOpen(data::Connection &connection, qint32 offerId, const char *column, Append append)
{
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [Offer] SET [%1] = ? WHERE ([ID] = ?) AND ([Status] = 0);").arg(QLatin1String(column)));
    append(c);
    c.appendInteger(QStringLiteral("ID"), offerId);
    int affected = 0;
    if (!c.execute(nullptr, &affected))
        return OfferWrite::Failed;
    // No row matched means that the offer is gone or has been answered; both are reported as
    // NotOpen.
    return affected == 1 ? OfferWrite::Written : OfferWrite::NotOpen;
}

}

OfferWrite setOfferMoveIn(data::Connection &connection, qint32 offerId, const QDate &moveIn)
{
    return updateOpen(connection, offerId, "ProMoveIn",
                      [&](data::Command &c) { c.appendDate(QStringLiteral("ProMoveIn"), moveIn); });
}

OfferWrite setOfferRent(data::Connection &connection, qint32 offerId, Currency rent)
{
    return updateOpen(connection, offerId, "OfferRent",
                      [&](data::Command &c) { c.appendCurrency(QStringLiteral("OfferRent"), rent); });
}

namespace {

// Gives an invalid date for null and for years before 1900, so callers need to test only isValid.
QDate optionalDate(const data::Recordset &r, const char *column)
{
    const data::Field f = r[QLatin1String(column)];
    if (f.isNull())
        return QDate();
    const QDate d = f.toDate();
    return d.isValid() && d.year() >= 1900 ? d : QDate();
}

// The counterpart for writing: an invalid date is stored as null.
std::optional<QDate> storedDate(const QDate &date)
{
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Saves the edited fields of one open offer and moves the hold when its unit was changed. It opens
// no transaction and does not roll back; saveOffers does both. The status itself is not among the
// columns written.
OfferWrite writeOpen(data::Connection &connection, const StoredOffer &o, const QString &login, const QDate &today)
{
    bool ok = false;
    data::Recordset before = connection.query(
        QStringLiteral("SELECT [Unit_ID] FROM [Offer] WHERE ([ID] = ?) AND ([Status] = 0);"), {o.id}, &ok);
    if (!ok)
        return OfferWrite::Failed;
    if (before.isEmpty())
        return OfferWrite::NotOpen;
    before.moveFirst();
    const qint32 unitBefore = before[QStringLiteral("Unit_ID")].toInt();
    // The property is checked only when the unit changes, so an offer already standing on a unit
    // of a property that has since become inactive can still be edited.
    if (unitBefore != o.unitId) {
        bool inactive = false;
        QString property;
        if (!unitPropertyInactive(connection, o.unitId, &inactive, &property))
            return OfferWrite::Failed;
        if (inactive)
            return OfferWrite::PropertyInactive;
    }
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [Offer] SET [Property_ID]=?,[Unit_ID]=?,[StatusChange]=?,[OfferRent]=?,[OfferDate]=?,"
                             "[OfferExpires]=?,[DateAvail]=?,[ProMoveIn]=?,[Comment]=?,[Maintained]=?,[MaintainedBy]=? "
                             "WHERE ([ID]=?) AND ([Status]=0);"));
    c.appendInteger(QStringLiteral("Property_ID"), o.propertyId);
    c.appendInteger(QStringLiteral("Unit_ID"), o.unitId);
    c.appendDate(QStringLiteral("StatusChange"), storedDate(o.statusChange));
    c.appendCurrency(QStringLiteral("OfferRent"), o.rent);
    c.appendDate(QStringLiteral("OfferDate"), storedDate(o.offerDate));
    c.appendDate(QStringLiteral("OfferExpires"), storedDate(o.expires));
    c.appendDate(QStringLiteral("DateAvail"), storedDate(o.dateAvail));
    c.appendDate(QStringLiteral("ProMoveIn"), storedDate(o.proMoveIn));
    c.appendText(QStringLiteral("Comment"), o.comment, OfferCommentWidth);
    household::appendStamps(c, false, login);
    c.appendInteger(QStringLiteral("ID"), o.id);
    int affected = 0;
    if (!c.execute(nullptr, &affected))
        return OfferWrite::Failed;
    if (affected != 1)
        return OfferWrite::NotOpen;
    // Runs after the UPDATE, when the offer already points to the new unit and no longer holds the
    // old one. The old unit is freed only if it is at status 4 and no other open offer is on it.
    if (unitBefore != o.unitId
        && (!offerRows::markOffered(connection, o.unitId, today)
            || !offerRows::freeUnit(connection, unitBefore, true)))
        return OfferWrite::Failed;
    return OfferWrite::Written;
}

}

// Saves the whole list or nothing, with one exception: offers answered elsewhere are skipped and
// listed in left, and the result can still be Written. The caller must therefore look at
// changedElsewhere even after success.
OfferWrite saveOffers(data::Connection &connection, const QVector<StoredOffer> &offers, const QString &login,
                      const QDate &today, OffersLeft *left)
{
    *left = OffersLeft{};
    data::Transaction transaction(connection);
    if (!transaction.isActive())
        return fail(transaction);
    for (const StoredOffer &o : offers) {
        OfferWrite written = OfferWrite::Written;
        // The status compared is the one in the caller's list. An offer closed there gets only its
        // maintenance stamp, so edits to its other fields are not stored.
        if (o.status == offerOffered) {
            written = writeOpen(connection, o, login, today);
            // Nothing of it was written: the answer given elsewhere stands, the other offers go on.
            if (written == OfferWrite::NotOpen) {
                left->changedElsewhere.append(o.id);
                continue;
            }
            if (written == OfferWrite::PropertyInactive)
                left->inactive = o.id;
        } else {
            data::Command c(connection);
            c.setText(QStringLiteral("UPDATE [Offer] SET [Maintained]=?,[MaintainedBy]=? WHERE ([ID]=?);"));
            household::appendStamps(c, false, login);
            c.appendInteger(QStringLiteral("ID"), o.id);
            if (!c.execute(nullptr))
                written = OfferWrite::Failed;
        }
        // One failure or one inactive property undoes the offers saved earlier in the loop too.
        // For an inactive property, left names the offer that stopped the save.
        if (written != OfferWrite::Written) {
            transaction.rollback();
            return written;
        }
    }
    return transaction.commit() ? OfferWrite::Written : fail(transaction);
}

// An unknown property is not a failure: the result is true, found is false and the property is
// left untouched. False means that the procedure could not be run, and found is then not set.
bool readOfferProperty(data::Connection &connection, qint32 propertyId, OfferProperty *property, bool *found)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprOfferProperty"));
    command.appendInteger(QStringLiteral("PID"), propertyId);
    data::Recordset r;
    if (!command.execute(&r))
        return false;
    *found = !r.isEmpty();
    if (*found) {
        r.moveFirst();
        property->id = r[QStringLiteral("ID")].toInt();
        property->number = r[QStringLiteral("Number")].toText();
        property->name = r[QStringLiteral("Name")].toText();
    }
    return true;
}

// Follows the same convention as readOfferProperty: look at the result first, then at found, and
// use the unit only when both are true.
bool readOfferUnit(data::Connection &connection, qint32 unitId, OfferUnit *unit, bool *found)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprOfferPropUnit"));
    command.appendInteger(QStringLiteral("UID"), unitId);
    data::Recordset r;
    if (!command.execute(&r))
        return false;
    *found = !r.isEmpty();
    if (*found) {
        r.moveFirst();
        unit->id = r[QStringLiteral("ID")].toInt();
        unit->unitNumber = r[QStringLiteral("UnitNumber")].toText();
        unit->status = r[QStringLiteral("Status")].toInt();
        unit->moveOut = optionalDate(r, "MoveOut");
        unit->dateAvail = optionalDate(r, "DateAvail");
        unit->rent = r[QStringLiteral("Rent")].toCurrency();
        unit->pScale = r[QStringLiteral("PScale")].toCurrency();
        unit->mScale = r[QStringLiteral("MScale")].toCurrency();
    }
    return true;
}

// An occupied unit is available the day after its move-out: a move-out on 31 March gives 1 April.
// Without a move-out date, today is used. For an unavailable unit the result can be an invalid
// date, when none is recorded.
QDate availableWhenRecorded(const OfferUnit &unit, const QDate &today)
{
    switch (unit.status) {
    case unitOccupied:
        return unit.moveOut.isValid() ? unit.moveOut.addDays(1) : today;
    case unitUnavailable:
        return unit.dateAvail;
    default:
        return today;
    }
}

// Takes the offer date for units that are neither occupied nor unavailable. For those two, when
// the unit has no date to go by, the current value is handed back so that the date already shown
// is kept.
QDate availableFromOfferDate(const OfferUnit &unit, const QDate &offerDate, const QDate &current)
{
    switch (unit.status) {
    case unitOccupied:
        return unit.moveOut.isValid() ? unit.moveOut.addDays(1) : current;
    case unitUnavailable:
        return unit.dateAvail.isValid() ? unit.dateAvail.addDays(1) : current;
    default:
        return offerDate;
    }
}

}
