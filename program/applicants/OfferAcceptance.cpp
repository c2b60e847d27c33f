/*
 * Turns an open offer into a tenancy: after the user's confirmation and the choice of a tenant
 * number, one transaction settles the offers, marks applicant and unit as rented, and writes the
 * tenant, tenancy, rent schedule and opening documents. The checks that can refuse the offer run
 * on rows read inside that transaction, so what the screen showed earlier does not decide. A
 * refusal or a failed step rolls everything back. The export to the ledger comes after the commit
 * and cannot undo the acceptance.
 */
#include "program/applicants/OfferAcceptance.h"

#include "program/applicants/OfferRecords.h"
#include "program/applicants/OpeningDocuments.h"
#include "program/household/RowRules.h"
#include "program/rules/Numbering.h"
#include "program/tenants/TenancyStore.h"

#include "common/CurrentError.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"

namespace applicants {

namespace {

// Earlier dates count as no date at all, both in the offer check and in rentSchedule.
const QDate FirstRealDate(1900, 1, 1);
constexpr int DocumentNumberWidth = 30;
constexpr int DocumentCommentWidth = 60;

QString crlf() { return QStringLiteral("\r\n"); }

void refuse(const QString &text)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Offer Not Accepted"));
}

void showNumberRefused()
{
    Dialogs::message(QStringLiteral("The Tenant Number that was entered was not a valid") + crlf()
                         + QStringLiteral("Tenant number. Please ensure that you enter a Tenant") + crlf()
                         + QStringLiteral("Number and that it is unique.") + crlf() + QStringLiteral("\n")
                         + QStringLiteral("The offer has been cancelled."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Critical, QStringLiteral("Invalid Input - Offer Cancelled"));
}

// What the offer row says at the time of acceptance. The status starts at -1 so that an offer not
// yet read can't pass for an open one, and rentSet keeps a Null rent apart from a rent of zero,
// which is allowed.
struct OfferFacts
{
    qint32 applicantId = 0;
    qint32 unitId = 0;
    qint32 status = -1;
    bool rentSet = false;
    Currency rent;
    QDate moveIn;
};

// The applicant's values that carry over to the new tenant and tenancy, or that decide which
// opening documents and ledger steps follow.
struct ApplicantFacts
{
    bool marketRent = false;
    qint32 bankId = 0;
    QString branch;
    QString account;
    QString accountOwner;
    QString accpacId;
    Currency openBalance;
    qint32 clientType = 0;
};

// The return value tells only whether the query ran; a missing offer gives true with *found false,
// so that the caller can explain it to the user instead of reporting a database error.
bool readOffer(data::Connection &connection, qint32 offerId, OfferFacts *offer, bool *found)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [Applicant_ID],[Unit_ID],[Status],[OfferRent],[ProMoveIn] FROM [Offer] WHERE ([ID] = ?);"),
        {offerId}, &ok);
    *found = ok && !rows.isEmpty();
    if (*found) {
        rows.moveFirst();
        offer->applicantId = rows[QStringLiteral("Applicant_ID")].toInt();
        offer->unitId = rows[QStringLiteral("Unit_ID")].toInt();
        offer->status = rows[QStringLiteral("Status")].toInt();
        offer->rentSet = !rows[QStringLiteral("OfferRent")].isNull();
        offer->rent = rows[QStringLiteral("OfferRent")].toCurrency();
        // A Null date becomes an invalid QDate, which acceptOffer refuses with its own message.
        offer->moveIn = rows[QStringLiteral("ProMoveIn")].isNull() ? QDate() : rows[QStringLiteral("ProMoveIn")].toDate();
    }
    return ok;
}

bool readApplicant(data::Connection &connection, qint32 applicantId, ApplicantFacts *applicant, bool *found)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [MarketRent],[Bank_ID],[BkBranch],[BkAccount],[BkAccOwner],[AccpacID],[OpenBal],"
                       "[ClientType_ID] FROM [Applicant] WHERE ([ID] = ?);"),
        {applicantId}, &ok);
    *found = ok && !rows.isEmpty();
    if (*found) {
        rows.moveFirst();
        applicant->marketRent = rows[QStringLiteral("MarketRent")].toInt64() != 0;
        applicant->bankId = rows[QStringLiteral("Bank_ID")].toInt();
        applicant->branch = rows[QStringLiteral("BkBranch")].toText();
        applicant->account = rows[QStringLiteral("BkAccount")].toText();
        applicant->accountOwner = rows[QStringLiteral("BkAccOwner")].toText();
        applicant->accpacId = rows[QStringLiteral("AccpacID")].toText();
        applicant->openBalance = rows[QStringLiteral("OpenBal")].toCurrency();
        applicant->clientType = rows[QStringLiteral("ClientType_ID")].toInt();
    }
    return ok;
}

// Runs a statement and, when expected is 0 or more, also demands that many changed rows. A
// different count sets the current error itself, since the database reported none, and gives false
// so that the caller rolls back. The default of -1 accepts whatever count comes back.
bool run(data::Connection &connection, const QString &sql, const QVariantList &values, int expected = -1)
{
    int affected = 0;
    if (!connection.execute(sql, values, nullptr, &affected))
        return false;
    if (expected >= 0 && affected != expected) {
        CurrentError::set(ErrorNumbers::InvalidCall, QStringLiteral("A row the acceptance changes no longer exists."));
        return false;
    }
    return true;
}

// The unit's row lock first, so that a second workstation accepting the same unit waits
// and then sees the tenancy this acceptance made; then no tenancy may hold it from the move-in.
bool unitFree(data::Connection &connection, qint32 unitId, const QDate &moveIn, bool *free)
{
    std::optional<tenants::UnitHolder> holder;
    if (!tenants::unitHolder(connection, unitId, moveIn, 0, &holder))
        return false;
    bool ok = false;
    const data::Recordset rows =
        connection.query(QStringLiteral("SELECT [Status] FROM [Unit] WHERE ([ID] = ?);"), {unitId}, &ok);
    // Only a failed query gives false. A unit row that no longer exists is a normal answer with
    // *free false.
    if (!ok)
        return false;
    *free = !rows.isEmpty() && !holder && rows[QStringLiteral("Status")].toInt() != unitDeleted
            && rows[QStringLiteral("Status")].toInt() != 5;
    return true;
}

// Links the applicant to the accepted offer and stamps the change. The login is cut to its column
// width, so a long login name can't make the update fail.
bool setApplicantRented(data::Connection &connection, qint32 applicantId, qint32 offerId, const QString &login,
                        const QDate &today)
{
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [Applicant] SET [Status]=?,[StatusChange]=?,[Offer_ID]=?,[Maintained]=?,"
                             "[MaintainedBy]=? WHERE ([ID]=?);"));
    c.appendTinyInt(QStringLiteral("Status"), 1);
    c.appendDate(QStringLiteral("StatusChange"), today);
    c.appendInteger(QStringLiteral("Offer_ID"), offerId);
    c.appendDate(QStringLiteral("Maintained"), today);
    c.appendText(QStringLiteral("MaintainedBy"), login.left(household::widths::Login), household::widths::Login);
    c.appendInteger(QStringLiteral("ID"), applicantId);
    return household::executeOne(c, QStringLiteral("applicant"));
}

// The offer Accepted, the applicant's other open offers Declined and their units freed.
bool settleOffers(data::Connection &connection, qint32 offerId, qint32 applicantId, const QDate &today, bool *stillOpen)
{
    // The test for an open offer sits in the UPDATE itself, so check and change are one step. If
    // another workstation has settled the offer since it was read, no row changes and *stillOpen
    // becomes false.
    int affected = 0;
    if (!connection.execute(QStringLiteral("UPDATE [Offer] SET [Status] = 1,[StatusChange] = ? "
                                           "WHERE ([ID] = ?) AND ([Status] = 0);"),
                            {today, offerId}, nullptr, &affected))
        return false;
    *stillOpen = affected == 1;
    // Not an error: the caller turns this into a refusal, and the other offers have not been
    // touched yet.
    if (!*stillOpen)
        return true;
    bool ok = false;
    // The units must be collected before the next UPDATE, because afterwards the declined offers
    // no longer have status 0 and this query would find none of them.
    data::Recordset declined = connection.query(
        QStringLiteral("SELECT [Unit_ID] FROM [Offer] WHERE ([Applicant_ID] = ?) AND ([ID] <> ?) AND ([Status] = 0);"),
        {applicantId, offerId}, &ok);
    if (!ok || !run(connection,
                    QStringLiteral("UPDATE [Offer] SET [Status] = 2,[StatusChange] = ? "
                                   "WHERE ([Applicant_ID] = ?) AND ([ID] <> ?) AND ([Status] = 0);"),
                    {today, applicantId, offerId}))
        return false;
    for (declined.moveFirst(); !declined.eof(); declined.moveNext())
        if (!offerRows::freeUnit(connection, declined[QStringLiteral("Unit_ID")].toInt(), false))
            return false;
    return true;
}

// Inserts the tenant and returns its new ID through *tenantId. NOCOUNT keeps the insert's row
// count out of the results, leaving the SELECT of the identity as the one to read. The values are
// bound by position, so the append calls must stay in the order of the column list.
bool insertTenant(data::Connection &connection, const ApplicantFacts &applicant, const QString &number,
                  const AcceptanceContext &context, qint32 *tenantId)
{
    data::Command c(connection);
    c.setText(QStringLiteral("SET NOCOUNT ON;INSERT INTO [Tenant] ([TenantNumber],[PaymentType_ID],[ClientType_ID],"
                             "[Bank_ID],[BkBranch],[BkAccount],[BkAccOwner],[Entered],[EnteredBy]) "
                             "VALUES (?,?,?,?,?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"));
    c.appendText(QStringLiteral("TenantNumber"), number, TenantNumberWidth);
    c.appendInteger(QStringLiteral("PaymentType_ID"), context.settings.rentPaymentType);
    c.appendInteger(QStringLiteral("ClientType_ID"), applicant.clientType);
    c.appendInteger(QStringLiteral("Bank_ID"), applicant.bankId);
    c.appendText(QStringLiteral("BkBranch"), applicant.branch, 20);
    c.appendText(QStringLiteral("BkAccount"), applicant.account, 50);
    c.appendText(QStringLiteral("BkAccOwner"), applicant.accountOwner, 50);
    c.appendDate(QStringLiteral("Entered"), context.today);
    c.appendText(QStringLiteral("EnteredBy"), context.login.left(household::widths::Login), household::widths::Login);
    return household::executeInsert(c, tenantId);
}

// Ties tenant, unit and applicant together, with the offer's move-in as both start date and
// move-in date. The rent is the full monthly rent; a prorated first month appears only in the
// schedule.
bool insertTenancy(data::Connection &connection, qint32 tenantId, qint32 applicantId, const OfferFacts &offer,
                   bool marketRent, bool current, const AcceptanceContext &context)
{
    data::Command c(connection);
    c.setText(QStringLiteral("INSERT INTO [TenantUnit] ([Tenant_ID],[Unit_ID],[Applicant_ID],[TenDate],[Status],"
                             "[StatusChange],[IsMarketRent],[StartDate],[Rent],[MoveIn],[Entered],[EnteredBy]) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?);"));
    c.appendInteger(QStringLiteral("Tenant_ID"), tenantId);
    c.appendInteger(QStringLiteral("Unit_ID"), offer.unitId);
    c.appendInteger(QStringLiteral("Applicant_ID"), applicantId);
    c.appendDate(QStringLiteral("TenDate"), context.today);
    // With today 10 March, a move-in on 10 March or earlier is stored as 0, one on 11 March as 3.
    c.appendTinyInt(QStringLiteral("Status"), current ? 0 : 3);
    c.appendDate(QStringLiteral("StatusChange"), context.today);
    c.appendFlag(QStringLiteral("IsMarketRent"), marketRent);
    c.appendDate(QStringLiteral("StartDate"), offer.moveIn);
    c.appendCurrency(QStringLiteral("Rent"), offer.rent);
    c.appendDate(QStringLiteral("MoveIn"), offer.moveIn);
    c.appendDate(QStringLiteral("Entered"), context.today);
    c.appendText(QStringLiteral("EnteredBy"), context.login.left(household::widths::Login), household::widths::Login);
    return c.execute();
}

// The schedule of a new tenant: its first month, when prorated, and one open period. A new
// tenancy has none yet.
bool insertSchedule(data::Connection &connection, qint32 tenantId, qint32 unitId, const QVector<ScheduleRow> &rows)
{
    QVector<tenants::RentRow> stored;
    // Any result other than Written counts as a failure, and the caller then rolls the whole
    // acceptance back.
    return tenants::writeSchedule(connection, tenantId, unitId, {},
                                  [&rows](QVector<tenants::RentRow> *periods) {
                                      // The callback supplies the periods in the order
                                      // rentSchedule built them; for a prorated month the full
                                      // rent goes along in proratedFrom.
                                      for (const ScheduleRow &row : rows)
                                          periods->append({0, row.rent, row.start, row.end, row.proratedFrom});
                                      return true;
                                  },
                                  &stored)
           == tenants::ScheduleWrite::Written;
}

// A charge or a rent through the document writers the rent run uses.
bool insertDocument(data::Connection &connection, bool rent, qint32 tenantId, qint32 unitId, qint32 typeId,
                    const QString &number, const QDate &date, const QDate &due, Currency amount, const QString &comment,
                    const QString &login)
{
    data::Command c(connection);
    // Both procedures take the same values in the same order, but under different names for the
    // type, number and date.
    c.setProcedure(rent ? QStringLiteral("insNewRent") : QStringLiteral("insNewCharge"));
    c.appendInteger(QStringLiteral("TID"), tenantId);
    c.appendInteger(QStringLiteral("UID"), unitId);
    c.appendInteger(rent ? QStringLiteral("PTID") : QStringLiteral("CTID"), typeId);
    // A number longer than 30 characters is cut to fit. The comment is not cut here, so callers
    // must keep it within 60.
    c.appendText(rent ? QStringLiteral("RentNum") : QStringLiteral("ChNum"), number.left(DocumentNumberWidth),
                 DocumentNumberWidth);
    c.appendDate(rent ? QStringLiteral("RentDate") : QStringLiteral("ChDate"), date);
    c.appendDate(QStringLiteral("DueDate"), due);
    c.appendCurrency(QStringLiteral("Amt"), amount);
    c.appendText(QStringLiteral("Comment"), comment, DocumentCommentWidth);
    c.appendText(QStringLiteral("User"), login.left(household::widths::Login), household::widths::Login);
    // The procedures hand back the new ID, and for a charge also a number. These outputs have to
    // be declared for the call, though their values are not used here.
    if (rent) {
        c.appendOutput(QStringLiteral("RID"), data::DataType::Integer);
    } else {
        c.appendOutput(QStringLiteral("CID"), data::DataType::Integer);
        c.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar).size = DocumentNumberWidth;
    }
    return c.execute();
}

// Writes the applicant's stored opening documents as rents or charges of the new tenant, skipping
// those not marked for transfer. The amount is what is still pending on each. The first one that
// fails ends the loop with false, and the documents already written go with the caller's rollback.
bool insertOpeningDocuments(data::Connection &connection, qint32 tenantId, qint32 applicantId, qint32 unitId,
                            const AcceptanceContext &context)
{
    QVector<OpeningDocument> documents;
    if (!readStoredOpeningDocuments(connection, applicantId, &documents))
        return false;
    for (const OpeningDocument &d : documents) {
        if (!d.transfer)
            continue;
        const bool ok = d.rent ? insertDocument(connection, true, tenantId, unitId,
                                                context.settings.openingRentPaymentType, d.number, d.date, d.due,
                                                d.pending, QStringLiteral("Opening Rent Invoice."), context.login)
                               : insertDocument(connection, false, tenantId, unitId,
                                                context.settings.openBalanceChargeType, d.number, d.date, d.due,
                                                d.pending, QStringLiteral("Opening Invoice Charge."), context.login);
        if (!ok)
            return false;
    }
    return true;
}

}

// Takes the acceptance's settings from the defaults record, which must be standing on its row. The
// charge type for the open balance also serves the opening charges, while opening rents have a
// payment type of their own.
AcceptanceSettings AcceptanceSettings::fromDefaults(const data::Recordset &defaults)
{
    AcceptanceSettings s;
    s.rentPaymentType = defaults[QStringLiteral("P_RentPay")].toInt();
    s.openBalanceChargeType = defaults[QStringLiteral("C_OpenBal")].toInt();
    s.openingRentPaymentType = defaults[QStringLiteral("P_OpenBal")].toInt();
    s.accMethod = defaults[QStringLiteral("G_AccMethod")].toInt();
    s.customer = CustomerDefaults::fromDefaults(defaults);
    return s;
}

// Splits the rent into periods. A move-in on the 1st gives one open-ended period at full rent. A
// move-in on 11 April gives 11 to 30 April at the prorated amount and an open period from 1 May at
// full rent. No value comes back for a missing or too early date, or when the table has no factor
// for that day.
std::optional<QVector<ScheduleRow>> rentSchedule(const ProratedTable &table, const QDate &start, Currency rent)
{
    if (!start.isValid() || start < FirstRealDate)
        return std::nullopt;
    if (start.day() == 1)
        return QVector<ScheduleRow>{{rent, start, QDate()}};
    // Asked before the amount is worked out, so that a gap in the table becomes a refusal the user
    // can act on.
    if (!table.factor(start.day(), true, start.daysInMonth()))
        return std::nullopt;
    // addMonths stops at the end of a shorter month: 31 January gives 28 or 29 February. Taking
    // the 1st of that month gives 1 February, and one day less gives 31 January as the end of the
    // first period.
    const QDate next = start.addMonths(1);
    const QDate firstOfNext(next.year(), next.month(), 1);
    return QVector<ScheduleRow>{{proratedAmount(table, start, true, rent), start, firstOfNext.addDays(-1), rent},
                                {rent, firstOfNext, QDate()}};
}

// Picks the number by priority: the applicant's accounting customer number, then the next
// automatic number, then one typed by the user. It runs before the transaction, so no rows stay
// locked while the input box is open.
std::optional<QString> chooseTenantNumber(data::Connection &connection, const QString &accpacId)
{
    QString number = accpacId.trimmed();
    if (number.isEmpty()) {
        if (Check_TenantAutoNumber(connection)) {
            number = Get_NextTenantNumber(connection);
        } else {
            // Cancelling the box gives an empty text, which is refused below like a blank entry.
            number = Dialogs::input(QStringLiteral("Please enter a required Tenenat Number.") + crlf()
                                        + QStringLiteral("The number must be unique."),
                                    QStringLiteral("Tenant Number Required"))
                         .value_or(QString())
                         .trimmed();
        }
    }
    // All three sources pass the same test. A true answer from Valid_TenantNumber refuses the
    // number here, whatever its name suggests.
    if (number.isEmpty() || number.size() > TenantNumberWidth || Valid_TenantNumber(connection, number)) {
        showNumberRefused();
        return std::nullopt;
    }
    return number;
}

// Does the whole acceptance for a tenant number already chosen; context.connection must not be
// null. Callers must look at the status first: after Refused or Failed other fields may be filled,
// such as a tenant ID whose row was rolled back.
AcceptOutcome acceptOffer(AcceptanceContext &context, qint32 offerId, const QString &tenantNumber,
                          const QString &location)
{
    data::Connection &connection = *context.connection;
    AcceptOutcome outcome;
    outcome.tenantNumber = tenantNumber;
    CurrentError::clear();
    // For database errors: everything is undone, then the failure is reported under the caller's
    // location.
    auto failed = [&](data::Transaction &transaction) {
        transaction.rollback();
        household::reportFailure(connection, location);
        outcome.status = AcceptStatus::Failed;
        return outcome;
    };
    // For business reasons the user can understand. The rollback comes before the message box, so
    // the transaction's row locks are not held until somebody clicks OK.
    auto refused = [&](data::Transaction &transaction, const QString &text) {
        transaction.rollback();
        refuse(text);
        outcome.status = AcceptStatus::Refused;
        return outcome;
    };

    ProratedTable table;
    // The new tenancy is what documents keep copies of: their lock before any row.
    data::CopiesHold hold(connection, data::CopiesWrite::OfferAccepted);
    data::Transaction transaction(connection);
    if (!hold.isActive() || !transaction.isActive() || !table.load(connection))
        return failed(transaction);

    OfferFacts offer;
    ApplicantFacts applicant;
    bool found = false;
    // Read again inside the transaction, because the offer may have changed while the user was
    // answering the questions.
    if (!readOffer(connection, offerId, &offer, &found))
        return failed(transaction);
    if (!found || offer.status != offerOffered)
        return refused(transaction, QStringLiteral("This offer is no longer open: it has been changed at another "
                                                   "workstation. Refresh the offers and try again."));
    outcome.unitId = offer.unitId;
    if (!offer.moveIn.isValid() || offer.moveIn < FirstRealDate)
        return refused(transaction, QStringLiteral("The offer has no Proposed Move In date." ) + crlf()
                                        + QStringLiteral("Enter the date and accept the offer again."));
    if (!offer.rentSet)
        return refused(transaction, QStringLiteral("The offer has no rent.") + crlf()
                                        + QStringLiteral("Enter the rent and accept the offer again."));
    // Worked out before the first write, as are the other checks on date and rent, so a gap in the
    // setup is found before any row changes.
    const std::optional<QVector<ScheduleRow>> schedule = rentSchedule(table, offer.moveIn, offer.rent);
    if (!schedule)
        return refused(transaction,
                       QStringLiteral("The prorated rent for a move in on day %1 of the month is not set up.")
                               .arg(offer.moveIn.day())
                           + crlf() + QStringLiteral("Complete the prorated rent table and accept the offer again."));
    if (!readApplicant(connection, offer.applicantId, &applicant, &found))
        return failed(transaction);
    if (!found)
        return refused(transaction, QStringLiteral("The applicant of this offer no longer exists."));

    bool free = false;
    // The unit is locked from here to the end of the transaction, so the answer still holds when
    // the tenancy is inserted further down.
    if (!unitFree(connection, offer.unitId, offer.moveIn, &free))
        return failed(transaction);
    if (!free)
        return refused(transaction, QStringLiteral("The unit of this offer has already been let to another tenant."));
    bool inactive = false;
    QString property;
    if (!unitPropertyInactive(connection, offer.unitId, &inactive, &property))
        return failed(transaction);
    if (inactive)
        return refused(transaction, propertyInactive(property));
    bool stillOpen = false;
    if (!settleOffers(connection, offerId, offer.applicantId, context.today, &stillOpen))
        return failed(transaction);
    // The offer was open when read above but was settled by someone else before the UPDATE reached
    // it.
    if (!stillOpen)
        return refused(transaction, QStringLiteral("This offer is no longer open: it has been changed at another "
                                                   "workstation. Refresh the offers and try again."));
    // The unit must be marked after settleOffers: if the applicant had a second open offer for
    // this same unit, declining it has just freed the unit. The expected count of 1 turns a
    // vanished unit into a failure.
    if (!setApplicantRented(connection, offer.applicantId, offerId, context.login, context.today)
        || !run(connection, QStringLiteral("UPDATE [Unit] SET [Status] = 1 WHERE ([ID] = ?);"), {offer.unitId}, 1))
        return failed(transaction);

    // The unique tenant number decides between two workstations taking the same number.
    outcome.current = offer.moveIn <= context.today;
    // The order matters: the tenant's insert yields the ID that the tenancy, the schedule and the
    // documents below refer to. The first step that fails stops the chain.
    if (!insertTenant(connection, applicant, tenantNumber, context, &outcome.tenantId)
        || !insertTenancy(connection, outcome.tenantId, offer.applicantId, offer, applicant.marketRent, outcome.current,
                          context)
        || !insertSchedule(connection, outcome.tenantId, offer.unitId, *schedule))
        return failed(transaction);
    // Only a positive balance becomes a charge; zero or a credit writes nothing. It is dated and
    // due today, whatever the accounting method.
    if (applicant.openBalance > Currency()) {
        // With automatic charge numbers the number is left empty for the procedure. Otherwise it
        // is made from the tenant number: tenant T100 gets OB-T100.
        const QString number = Check_ChargeAutoNumber(connection) ? QString() : QStringLiteral("OB-") + tenantNumber;
        if (!insertDocument(connection, false, outcome.tenantId, offer.unitId, context.settings.openBalanceChargeType,
                            number, context.today, context.today, applicant.openBalance,
                            QStringLiteral("Opening Balance, due immediatly."), context.login))
            return failed(transaction);
    }
    if (context.settings.accMethod == 0
        && !insertOpeningDocuments(connection, outcome.tenantId, offer.applicantId, offer.unitId, context))
        return failed(transaction);
    // Equal numbers mean the tenant took over the applicant's existing accounting customer. There
    // is nothing to export then, so the tenant is marked as exported within the transaction.
    const bool mapped = applicant.accpacId.trimmed() == tenantNumber;
    if (mapped && !Mark_TenantExported(outcome.tenantId, connection))
        return failed(transaction);
    if (!transaction.commit())
        return failed(transaction);
    outcome.status = AcceptStatus::Accepted;
    outcome.exported = mapped;

    // The ledger cannot join the transaction: the customer follows the commit, and a refusal
    // leaves the tenant not exported, which the tenant screen shows.
    if (!mapped && context.settings.accMethod == 0
        && Export_ACCPACCustomer(outcome.tenantId, connection, context.session, context.settings.customer))
        outcome.exported = Mark_TenantExported(outcome.tenantId, connection);
    // The status stays Accepted even when the export or its mark failed; exported alone tells the
    // caller.
    return outcome;
}

// The entry point with the user's questions: confirmation first, then the tenant number, then the
// acceptance. Names, unit and rent in the question come from the request and are only shown;
// acceptOffer reads the offer's own values from the database.
AcceptOutcome Accept_Offer(AcceptanceContext &context, const AcceptanceRequest &request)
{
    QString text = QStringLiteral("Are you sure that ") + request.firstName + QLatin1Char(' ') + request.lastName
                   + QStringLiteral(" has accepted") + crlf() + QStringLiteral("the Offer for ") + request.property
                   + QStringLiteral(" - ") + request.unit + QLatin1Char('.');
    // The rent sentence is left out when the request carries no rent.
    if (request.proposedRent)
        text += crlf() + QStringLiteral("The Proposed Rent is ") + request.proposedRent->toCurrencyString()
                + QLatin1Char('.');
    AcceptOutcome outcome;
    // Anything but Yes ends here, before a number is asked for or a row is touched.
    if (Dialogs::message(text, Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Accept Offer"), 2)
        != Dialogs::Answer::Yes) {
        outcome.status = AcceptStatus::NotConfirmed;
        return outcome;
    }
    const std::optional<QString> number = chooseTenantNumber(*context.connection, request.accpacId);
    // chooseTenantNumber has already told the user why, so only the status is set.
    if (!number) {
        outcome.status = AcceptStatus::NumberRefused;
        return outcome;
    }
    return acceptOffer(context, request.offerId, *number, request.location);
}

}
