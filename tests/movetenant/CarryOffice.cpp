/*
 * Builds a small company with one tenant, T0001, living in unit 101, then changes that tenancy and
 * reports as short text what tables, screens and printed reports say about it. The Office
 * constructor fills the database step by step, and its methods move the tenant, charge rents or
 * type a date. The free functions read the result back and mostly change nothing. All of them
 * share one set of scripted dialogs and the report library's global connection, session and last
 * report, so each step clears the dialogs it caused and each print is read before the next
 * replaces it.
 */
#include "tests/movetenant/CarryOffice.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/movetenant/MoveOffice.h"
#include "tests/properties/PropertyTestSupport.h"

#include "common/DateText.h"
#include "common/TenantRent.h"
#include "finder/own-data/FinderKinds.h"
#include "finder/own-data/FinderQuery.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/reportengine/ReportDocument.h"
#include "platform/ui/EditBox.h"
#include "program/documents/ChargeRules.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/RentRun.h"
#include "program/applicants/OfferRecords.h"
#include "program/applicants/OfferScreenRules.h"
#include "program/applicants/UnitMatching.h"
#include "program/household/HouseholdStore.h"
#include "program/properties/frmUnit.h"
#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenancyStore.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
#include "report/printing/PropertyReports.h"
#include "report/printing/RentReports.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace carrytest {

namespace {

const QString TheTenant = QStringLiteral("T0001");
// The move-in for every start but FirstMonth. It is the first of a month, and the 650 rent row
// starts on the same day, so there is no part month at the beginning.
const QDate LongAgo(2024, 3, 1);

QString layout(const char *file)
{
    // The layouts are found through the environment. With the variable unset the path is relative,
    // and is looked up from the working directory.
    return QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports/") + QLatin1String(file));
}

// Every field of every row a query gives, rows joined by " | ".
QString rowsOf(data::Connection &c, const QString &sql, const QVariantList &parameters)
{
    // Fields are trimmed and joined by one space, so padding in a text column does not change the
    // result. No rows give an empty string.
    data::Recordset rows = c.query(sql, parameters);
    QStringList out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rows.fieldCount(); ++i)
            fields << rows.field(i).toText().trimmed();
        out << fields.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral(" | "));
}

// T0001's tenancies in the order they were made: unit and facts.
QVector<QPair<int, tenancyrent::Facts>> tenancies(Office &o)
{
    // A failed read of the facts gives an empty list, just as a tenant without tenancies does. The
    // facts are keyed by tenant and unit alone, so two rows for one unit would share the same
    // facts.
    QVector<QPair<int, tenancyrent::Facts>> out;
    QHash<quint64, tenancyrent::Facts> facts;
    if (!tenancyrent::readTenantFacts(o.c(), o.li.tenantId, &facts))
        return out;
    data::Recordset rows = o.c().query(QStringLiteral("SELECT [Unit_ID] FROM [TenantUnit] WHERE [Tenant_ID] = ? ORDER BY [ID];"),
                                       {o.li.tenantId});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int unit = rows.field(0).toInt();
        out.append({unit, facts.value(tenancyrent::tenancyKey(o.li.tenantId, unit))});
    }
    return out;
}

// Whether the tenancy holds a day from today on.
bool holdsFromToday(const tenancyrent::Facts &f)
{
    // Looks day by day up to, but not including, the same day six months on. A tenancy that first
    // owes rent later than that counts as not holding.
    const QDate today = QDate::currentDate();
    for (QDate d = today; d < today.addMonths(6); d = d.addDays(1))
        if (tenancyrent::owesOn(f, d))
            return true;
    return false;
}

int daysHeldIn(const tenancyrent::Facts &f, const QDate &month)
{
    // The month has to be a valid date and its first day: counting starts on the day given and
    // stops when the month number changes. From 11 June, only 20 days would be looked at.
    int days = 0;
    for (QDate d = month; d.month() == month.month(); d = d.addDays(1))
        days += tenancyrent::owesOn(f, d) ? 1 : 0;
    return days;
}

QString boxes(const ScriptedDialogs &dialogs)
{
    QStringList out;
    for (int i = 0; i < dialogs.count(); ++i)
        out << dialogs.titles().at(i) + QStringLiteral(": ") + dialogs.texts().at(i);
    return out.join(QStringLiteral(" / "));
}

// What the print module's last report holds, row by row, for the fields asked; amounts are
// kept there in ten-thousandths.
QVector<QStringList> printedRows(const QStringList &fields, const QStringList &amounts = {})
{
    // No report at all and a report without rows both give an empty list. Callers that must tell a
    // failed print from an empty one look at the dialogs.
    QVector<QStringList> out;
    const auto report = modReport::ModuleReport(modReport::Module::Print);
    if (!report)
        return out;
    data::Recordset rows = report->rows();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList values;
        for (const QString &f : fields) {
            const data::Field field = rows.field(f);
            const QVariant v = field.value();
            // Null is tested before the amounts, so a missing amount shows as a dash and not as
            // zero. A stored 6,500,000 becomes 650. rentDetails relies on the dash to skip rows
            // without an add-on.
            if (v.isNull())
                values << QStringLiteral("-");
            else if (amounts.contains(f))
                values << Currency::fromRaw(v.toLongLong()).toCurrencyString();
            else
                values << field.toText().trimmed();
        }
        out << values;
    }
    return out;
}

void closePreviews()
{
    for (const auto &viewer : modReport::Preview_Windows())
        if (viewer)
            delete viewer.data();
    // The report is dropped along with its windows, so that a print which produces nothing is not
    // answered with the rows of the one before it.
    modReport::ModuleReport(modReport::Module::Print).reset();
}

}

QString amount(qint64 units)
{
    return tenanttest::wholeUnits(units).toCurrencyString();
}

// The form in which move and typeDate put a day into a date box.
QString shown(const QDate &day)
{
    return tenanttest::dayTyped(day);
}

// Each step needs the ids made by the ones before it, so the first failure writes its reason to
// problem and ends the set-up. The members after that point are then not filled, which is why
// problem has to be looked at before the office is used.
Office::Office(const QString &backend, Start start) : db(backend)
{
    if (!db.isValid()) {
        problem = db.problem();
        return;
    }
    data::Connection &conn = db.connection();
    // Names the step and adds both the database error and the boxes shown, because a step that
    // goes through a screen may explain itself only in a box.
    const auto failed = [&](const QString &what) {
        problem = what + QStringLiteral(": ") + dbtest::errorText(conn) + QLatin1Char(' ') + boxes(dialogs);
    };
    co = std::make_unique<RentRunCompany>(conn);
    if (!co->fill() || !tenanttest::evenProratedRows(conn))
        {
        failed(QStringLiteral("the company"));
        return;
    }
    const tenanttest::Home home = tenanttest::home(conn, QStringLiteral("P1"), QStringLiteral("101"));
    p1 = home.propertyId;
    unit101 = home.unitId;
    // Two units in each of two properties let a move stay within P1 or go over to P2.
    unit102 = tenanttest::addUnit(conn, p1, QStringLiteral("102"), 2);
    p2 = dbtest::property(conn, QStringLiteral("P2"));
    unit201 = tenanttest::addUnit(conn, p2, QStringLiteral("201"), 1);
    unit202 = tenanttest::addUnit(conn, p2, QStringLiteral("202"), 2);
    // The readers print unit numbers through this map instead of ids, which can differ from one
    // database to the next.
    units = {{unit101, QStringLiteral("101")}, {unit102, QStringLiteral("102")}, {unit201, QStringLiteral("201")},
             {unit202, QStringLiteral("202")}};
    // The units' own rents differ from the tenancy's, so a reader that shows one for the other is seen.
    for (const auto &[unit, rent, status] : {std::tuple{unit101, 800, 1}, std::tuple{unit102, 850, 0},
                                             std::tuple{unit201, 900, 0}, std::tuple{unit202, 950, 0}})
        if (!dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Rent] = ?, [Status] = ? WHERE [ID] = ?;"),
                          {tenanttest::wholeUnits(rent).raw(), status, unit}))
            {
        failed(QStringLiteral("the units"));
        return;
    }

    const QDate today = QDate::currentDate();
    const bool firstMonth = start == Start::FirstMonth;
    // The first month has to be a part month, so the tenant never moves in on the first. On 15
    // June the move-in is 15 June; on 1 June it is 2 June.
    movedIn = firstMonth ? (today.day() > 1 ? today : today.addDays(1)) : LongAgo;
    // A first-month tenancy begins as Future because the step below makes it Current through the
    // screen. The others are stored as Current at once, and get their schedule written directly.
    li = tenanttest::addTenancy(conn, unit101, TheTenant, QStringLiteral("Li"), QStringLiteral("Ann"),
                                firstMonth ? tenants::Future : tenants::Current,
                                {{QStringLiteral("MoveIn"), movedIn},
                                 {QStringLiteral("Rent"), tenanttest::wholeUnits(650).raw()},
                                 {QStringLiteral("IsMarketRent"), start == Start::MarketRent ? 1 : 0}});
    if (firstMonth) {
        // Made Current on the tenant screen on its move-in: the first month is recorded.
        tenanttest::ShownTenancy shownTenancy(conn, li);
        // The answer is set before the status is chosen and saved, since a question is answered
        // while those calls run.
        dialogs.answer(Dialogs::Answer::Yes);
        tenanttest::chooseStatus(shownTenancy.screen, tenants::Current);
        if (!shownTenancy.screen.qvbSave_Click())
            {
        failed(QStringLiteral("made Current"));
        return;
    }
        // The boxes of this save are done with, and would otherwise turn up in the text of a later
        // failure.
        dialogs.clear();
        const QVector<tenants::RentRow> schedule = tenanttest::scheduleOf(conn, li.tenantId, unit101);
        // The list is tested for empty before its first row is read. Without a prorated first row
        // the office would not be in the state that FirstMonth promises, so the set-up stops.
        if (schedule.isEmpty() || !schedule.first().ProratedFrom)
            {
        failed(QStringLiteral("no first month recorded: ") + tenanttest::periodsText(schedule));
        return;
    }
    } else {
        QVector<tenants::RentRow> stored;
        if (tenants::writeSchedule(conn, li.tenantId, unit101, {},
                                   [](QVector<tenants::RentRow> *rows) {
                                       // One row covers the whole tenancy: 650 from the move-in,
                                       // with the empty date for its end.
                                       rows->append(tenants::RentRow{0, tenanttest::wholeUnits(650), LongAgo,
                                                                     DateText::emptyDate()});
                                       return true;
                                   },
                                   &stored)
            != tenants::ScheduleWrite::Written)
            {
        failed(QStringLiteral("the schedule"));
        return;
    }
    }

    // The add-on, as the Rent Detail screen saves it.
    QVector<documents::RentAddOn> addOns{documents::RentAddOn{0, QStringLiteral("Parking"), QStringLiteral("50.00")}};
    // The add-on's amount is text, so it goes with the C locale: "50.00" is then read with a
    // decimal point whatever the machine's own settings are.
    if (!documents::saveAddOns(conn, li.tenantId, addOns, QLocale::c()))
        {
        failed(QStringLiteral("the add-on"));
        return;
    }

    // The pre-authorised plan, as the tenant screen's plan grid stores it.
    tenants::PaymentRow plan;
    // The same payment type that automaticPayments filters by. The plan pays the 650 rent and
    // leaves out the 50 for parking.
    plan.PaymentType_ID = co->pap;
    plan.DueDay = 1;
    plan.PayDay = 1;
    plan.Amount = tenanttest::wholeUnits(650);
    plan.StartDate = movedIn;
    plan.EndDate = DateText::emptyDate();
    if (!tenants::insertPaymentRow(conn, li.tenantId, unit101, &plan))
        {
        failed(QStringLiteral("the plan"));
        return;
    }

    // A dependant, as the household page saves one.
    household::DependantInfo kim;
    // A dependant belongs to the applicant record and not to the tenant, which is why households
    // looks up the applicant of each tenancy.
    kim.Applicant_ID = li.applicantId;
    kim.LastName = QStringLiteral("Li");
    kim.FirstName = QStringLiteral("Kim");
    kim.MoveIn = movedIn;
    QVector<household::DependantInfo> members{kim};
    if (!household::Save_DependantMember(conn, members, 0, QStringLiteral("clerk")))
        {
        failed(QStringLiteral("the household"));
        return;
    }

    // The report library prints from this company.
    modReport::m_cnnDatabase = &conn;
    session = company.signOn();
    modReport::m_objSession = session.get();
    // The connection and session are handed over before the defaults are loaded. Both are plain
    // pointers to things this office owns, so the destructor has to take them back.
    if (!modReport::Load_Defaults())
        {
        failed(QStringLiteral("the report library"));
        return;
    }
    dialogs.clear();
}

Office::~Office()
{
    // The previews are closed first, while the library still has its connection and session. The
    // pointers are cleared here because the objects behind them are destroyed once this body ends.
    closePreviews();
    modReport::m_cnnDatabase = nullptr;
    modReport::m_objSession = nullptr;
    // Replaced by an empty recordset so that no rows read through this office's connection stay in
    // the global.
    modReport::m_rsDefaults = data::Recordset();
}

// Returns what stopped the move, if anything, followed by the boxes shown. An empty list means
// that Update was clicked and no box came up. The dialogs are cleared after the screen is opened,
// so boxes from opening it are not reported.
QStringList Office::move(const Move &m)
{
    movetest::MoveScreen s(c());
    dialogs.clear();
    QStringList result;
    const auto shownBoxes = [&] {
        for (int i = 0; i < dialogs.count(); ++i)
            result << dialogs.titles().at(i) + QStringLiteral(": ") + dialogs.texts().at(i);
    };
    if (!s.enterTenant(TheTenant)) {
        result << QStringLiteral("tenant refused");
    } else if (!s.enterProperty(QStringLiteral("Maple Court ") + m.property)) {
        result << QStringLiteral("property refused");
    } else {
        const int index = s.units()->findText(m.unit);
        if (index < 0) {
            result << QStringLiteral("unit %1 not offered").arg(m.unit);
        } else {
            s.chooseUnit(index);
            s.box("eqeMoveIn")->setText(shown(m.moveIn));
            // The click handler is called directly, which would work even on a greyed button, so
            // the button's state has to be asked first.
            if (s.updateEnabled())
                s.screen->qvbUpdate_Click();
            else
                result << QStringLiteral("Update greyed");
        }
    }
    // The boxes are collected before the screen is closed, so a question asked on closing does not
    // look like an answer to the move.
    shownBoxes();
    dialogs.clear();
    // Set for any question the closing screen asks, for instance when the move was refused and the
    // entries are still in the boxes.
    dialogs.answer(Dialogs::Answer::No);
    s.close();
    // Objects marked for later deletion go now, not in the middle of the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogs.clear();
    return result;
}

// Calls the move itself without the screen, which lets a test choose the day on which the move is
// entered. The real date plays no part in the request.
bool Office::moveEntered(int propertyId, int unitId, const QDate &moveIn, const QDate &entered)
{
    tenants::moving::MoveRequest request;
    request.tenantId = li.tenantId;
    request.unitId = unitId;
    request.propertyId = propertyId;
    // The old unit is always 101 in P1, so this is for a tenant who has not moved yet. A second
    // move would name the wrong unit to leave.
    request.oldUnitId = unit101;
    request.oldPropertyId = p1;
    request.moveIn = moveIn;
    request.today = entered;
    request.login = QStringLiteral("clerk");
    // The schedule is read just before the move, so the request carries the rows as they are
    // stored now.
    request.read = tenanttest::scheduleOf(c(), li.tenantId, unit101);
    return tenants::moving::moveTenancy(c(), request) == tenants::moving::MoveResult::Moved;
}

// Charges one month the way the charge screen does: find the tenancy, propose the rent, get a
// number, store it. It returns false at the first step that does not work out, and nothing is
// inserted before the last one.
bool Office::singleRent(const QDate &month, int unitId)
{
    documents::TenancyInfo info;
    if (documents::lookupTenancy(c(), li.tenantId, unitId, QString(), &info) != documents::Lookup::Found)
        return false;
    documents::RentProposal proposal;
    // A valid noRentOn means the proposal met a day without a rent, so it is turned down even
    // though the call succeeded.
    if (!documents::proposeSingleRent(c(), info, month.year(), month.month(), co->defaults.rentDays, &proposal)
        || proposal.noRentOn.isValid())
        return false;
    QString number;
    // Only a free number is used; a number in any other state ends the charge before a record is
    // built.
    if (documents::singleRentNumber(c(), info.tenantNumber, month, proposal.place, &number) != documents::NumberUse::Free)
        return false;
    documents::RentRecord rent;
    rent.tenantId = li.tenantId;
    rent.unitId = unitId;
    rent.paymentTypeId = info.paymentTypeId;
    rent.number = number;
    rent.rentDate = proposal.rentDate;
    rent.dueDate = proposal.dueDate;
    rent.ownDays = proposal.divided;
    // As the charge screen proposes it: the add-ons only with the month's own number.
    rent.amount = proposal.amount
        + (tenancyrent::carriesAddOns(proposal.place) ? Load_RentDetailAmount(c(), li.tenantId) : Currency());
    return documents::insertRent(c(), rent, QStringLiteral("clerk"));
}

// The first entry says whether the screen saved, and the boxes follow in the order they were
// shown. The unit is a parameter because after a move the tenant has more than one tenancy.
QStringList Office::typeDate(int unitId, const QString &box, const QDate &day)
{
    dialogs.clear();
    QStringList result;
    {
        // The inner block destroys the screen before the deferred deletions run and the dialogs
        // are cleared for the last time.
        tenanttest::ShownTenancy shownTenancy(c(), tenanttest::Tenancy{li.contactId, li.applicantId, li.tenantId, unitId});
        auto *edit = tenanttest::child<QLineEdit>(shownTenancy.screen, box);
        edit->setFocus();
        // With everything selected, the first key replaces the old date; otherwise the new text
        // would be mixed into it.
        edit->selectAll();
        // Typed key by key, so the box's own handling of input takes part, which setting the text
        // would bypass.
        QTest::keyClicks(edit, shown(day));
        result << (shownTenancy.screen.qvbSave_Click() ? QStringLiteral("saved") : QStringLiteral("not saved"));
        for (int i = 0; i < dialogs.count(); ++i)
            result << dialogs.titles().at(i) + QStringLiteral(": ") + dialogs.texts().at(i);
        dialogs.clear();
        // The result is already collected, so a question about closing is answered with No and
        // then forgotten.
        dialogs.answer(Dialogs::Answer::No);
        shownTenancy.screen.close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogs.clear();
    return result;
}

// Calculates the month for the whole company and accepts exactly those lines. A month accepted
// before is reported as its own outcome and not as a failure.
QString Office::accept(const QDate &month)
{
    QVector<documents::RentCalcRecord> lines;
    QString failedAt;
    if (!documents::calculateRents(c(), month.year(), month.month(), documents::ByTenantNumber, co->defaults, &lines,
                                   &failedAt))
        return QStringLiteral("calculation failed at ") + failedAt + QLatin1Char(' ') + dbtest::errorText(c());
    switch (documents::acceptRents(c(), month.year(), month.month(), lines, co->defaults, QStringLiteral("clerk"),
                                   &failedAt)) {
    case documents::AcceptOutcome::Accepted: return QStringLiteral("accepted");
    case documents::AcceptOutcome::AlreadyDone: return QStringLiteral("already done");
    // Leaves the switch for the failure text below, where failedAt has been filled by the
    // acceptance.
    case documents::AcceptOutcome::Failed: break;
    }
    return QStringLiteral("acceptance failed at ") + failedAt + QLatin1Char(' ') + dbtest::errorText(c());
}

// Each line gives the rent number, the amount, and the unit with the days held in the month. If
// 101 is held to 10 June and 102 from the 11th, the lines end in 101:10 and 102:20, which add up
// to the 30 days of June.
QString monthLines(Office &o, const QDate &month)
{
    QVector<documents::RentCalcRecord> lines;
    if (!documents::loadMonthRents(o.c(), month.year(), month.month(), o.co->defaults, &lines))
        return QStringLiteral("not read: ") + dbtest::errorText(o.c());
    QHash<quint64, tenancyrent::Facts> facts;
    if (!tenancyrent::readTenantFacts(o.c(), o.li.tenantId, &facts))
        return QStringLiteral("facts not read");
    QStringList shownLines;
    for (const documents::RentCalcRecord &l : lines) {
        if (l.TenantNumber.trimmed() != TheTenant)
            continue;
        // The days come from the tenancy's facts and not from the rent record, so an amount can be
        // compared with the days it should cover.
        const int days = daysHeldIn(facts.value(tenancyrent::tenancyKey(l.Tenant_ID, l.Unit_ID)), month);
        // A line without an ID has no stored rent behind it, and is marked so that it cannot be
        // taken for a charged one.
        shownLines << QStringLiteral("%1 %2 %3:%4%5")
                          .arg(l.RentNum.trimmed(), l.Amount.toCurrencyString(), o.units.value(l.Unit_ID))
                          .arg(days)
                          .arg(l.ID ? QString() : QStringLiteral(" (not stored)"));
    }
    // Sorted as text, which puts the rent number first and makes the result independent of the
    // order of loading.
    std::sort(shownLines.begin(), shownLines.end());
    return shownLines.join(QStringLiteral(" | "));
}

QString papPdc(Office &o, const QDate &month)
{
    // An old report or box would be mistaken for the outcome of this print, so both are cleared
    // before it and again after it is read.
    closePreviews();
    o.dialogs.clear();
    modPrint::Print_PreRentPAPPDCReport(layout("Pre Rent PAP PDC.rpt"), qint16(month.month()), QString::number(month.year()),
                                        true, false);
    QStringList out;
    for (const QStringList &r : printedRows({QStringLiteral("Tenant Number"), QStringLiteral("Unit Number"),
                                             QStringLiteral("Amount")},
                                            {QStringLiteral("Amount")}))
        if (r[0] == TheTenant)
            out << r[1] + QLatin1Char(' ') + r[2];
    // A report without a row says so in a box; any other box is a fault.
    const bool noRows = o.dialogs.count() == 1 && o.dialogs.texts().first().contains(QStringLiteral("No Data can be found"));
    // Anything unexpected is added in brackets, so a wrong box changes the result even when the
    // rows are right. The single box saying that there is no data leaves plain "none".
    const QString problems = o.dialogs.count() && !noRows ? QStringLiteral(" [") + boxes(o.dialogs) + QLatin1Char(']')
                                                          : QString();
    closePreviews();
    o.dialogs.clear();
    return (out.isEmpty() ? QStringLiteral("none") : out.join(QStringLiteral(", "))) + problems;
}

QString prepaid(Office &o, const QDate &month)
{
    data::Recordset rows = o.c().query(
        QStringLiteral("SELECT [Unit_ID], [Amount], [PrePayDate] FROM [Prepayments] WHERE [Tenant_ID] = ? ORDER BY [ID];"),
        {o.li.tenantId});
    QStringList out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The month is picked here and not in the query, by the year and month of PrePayDate; the
        // day does not matter.
        const QDate day = rows.field(2).toDate();
        if (day.year() == month.year() && day.month() == month.month())
            out << o.units.value(rows.field(0).toInt()) + QLatin1Char(' ') + rows.field(1).toCurrency().toCurrencyString();
    }
    return out.isEmpty() ? QStringLiteral("none") : out.join(QStringLiteral(", "));
}

// A payment is listed once with everything it was allocated to, in the order of payment ids. The
// left joins keep a payment without any allocation, which then shows as going "to nothing".
QString automaticPayments(Office &o, const QDate &month)
{
    // Each automatic payment of T0001 that went to a rent of the month, or was made in it.
    data::Recordset rows = o.c().query(
        QStringLiteral("SELECT [P].[ID], [P].[Amount], [P].[PayDate], [R].[RentNum], [R].[RentDate], [D].[AMOUNT] "
                       "FROM [Payments] [P] "
                       "LEFT JOIN [PaymentDetails] [D] ON [D].[Payments_ID] = [P].[ID] "
                       "LEFT JOIN [Rents] [R] ON [R].[ID] = [D].[Rents_ID] "
                       "WHERE [P].[Tenant_ID] = ? AND [P].[PaymentType_ID] = ? ORDER BY [P].[ID], [R].[RentNum];"),
        {o.li.tenantId, o.co->pap});
    // The query gives one row per allocation, so the payment's amount is met several times and
    // simply overwritten, while the allocations are collected under the same id.
    QMap<int, QString> paid;
    QMap<int, QStringList> allocations;
    QSet<int> inMonth;
    const auto sameMonth = [&month](const QDate &d) { return d.isValid() && d.year() == month.year() && d.month() == month.month(); };
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int id = rows.field(0).toInt();
        paid[id] = rows.field(1).toCurrency().toCurrencyString();
        if (!rows.field(3).isNull()) {
            allocations[id] << rows.field(3).toText().trimmed() + QLatin1Char(' ') + rows.field(5).toCurrency().toCurrencyString();
            // An allocated payment counts by the date of the rent, not by the day it was paid. If
            // 700 is split into 650 for June and 50 for July, it appears under both months, each
            // time with both allocations.
            if (sameMonth(rows.field(4).toDate()))
                inMonth.insert(id);
        } else if (sameMonth(rows.field(2).toDate())) {
            // Without a rent to go by, the day of payment decides the month.
            inMonth.insert(id);
        }
    }
    QStringList out;
    for (auto it = paid.begin(); it != paid.end(); ++it)
        if (inMonth.contains(it.key()))
            out << it.value() + QStringLiteral(" to ")
                       + (allocations.value(it.key()).isEmpty() ? QStringLiteral("nothing")
                                                                : allocations.value(it.key()).join(QStringLiteral(", ")));
    return out.isEmpty() ? QStringLiteral("none") : out.join(QStringLiteral("; "));
}

// Checks that no day is left out or held twice after a move. The month has to be given by its
// first day. If the tenant moves in only in a later month of the year, no day is checked and the
// answer is "held once".
QString daysHeld(Office &o, const QDate &month)
{
    const auto all = tenancies(o);
    // From the tenant's first day: before it no tenancy of the tenant holds one.
    for (QDate d = std::max(month, o.movedIn); d.month() == month.month(); d = d.addDays(1)) {
        int holders = 0;
        for (const auto &t : all)
            holders += tenancyrent::owesOn(t.second, d) ? 1 : 0;
        // Stops at the first wrong day: a gap reads "held by 0", and an overlap "held by 2".
        if (holders != 1)
            return QStringLiteral("%1 held by %2").arg(d.toString(Qt::ISODate)).arg(holders);
    }
    return QStringLiteral("held once");
}

// Opens the tenant screen once for each tenancy that still holds days and reads its rent label.
// While a move lies ahead, both the old and the new unit are shown; an ended tenancy is left out.
QString headers(Office &o)
{
    QStringList out;
    for (const auto &t : tenancies(o)) {
        if (!holdsFromToday(t.second))
            continue;
        tenanttest::ShownTenancy screen(o.c(), tenanttest::Tenancy{o.li.contactId, o.li.applicantId, o.li.tenantId, t.first});
        out << o.units.value(t.first) + QStringLiteral(" ")
                   + tenanttest::child<QLabel>(screen.screen, QStringLiteral("lblTentRent"))->text();
    }
    return out.join(QStringLiteral(" | "));
}

// The rents come first and the add-ons after them. A box of any kind is added as a problem, unlike
// in papPdc, because T0001 is expected to be in this report.
QString rentDetails(Office &o)
{
    closePreviews();
    o.dialogs.clear();
    modPrint::Print_RentDetail(layout("Tenant Rent Details.rpt"), 1, 0, 0, TheTenant, TheTenant, true, false);
    const QVector<QStringList> rows =
        printedRows({QStringLiteral("Unit"), QStringLiteral("Rent"), QStringLiteral("DetailName"), QStringLiteral("DetailAmount")},
                    {QStringLiteral("Rent"), QStringLiteral("DetailAmount")});
    QStringList rents;
    QStringList addOns;
    QSet<QString> seen;
    for (const QStringList &r : rows) {
        // A unit can have several rows, one for each add-on, so its rent is taken from the first
        // alone.
        if (!seen.contains(r[0])) {
            seen.insert(r[0]);
            rents << r[0] + QLatin1Char(' ') + r[1];
        }
        // Add-ons are taken from each row without removing repeats, so parking printed under two
        // units shows up twice.
        if (r[2] != QLatin1String("-") && !r[2].isEmpty())
            addOns << r[2] + QLatin1Char(' ') + r[3];
    }
    const QString problems = o.dialogs.count() ? QStringLiteral(" [") + boxes(o.dialogs) + QLatin1Char(']') : QString();
    closePreviews();
    o.dialogs.clear();
    return rents.join(QStringLiteral(", ")) + QStringLiteral("; add-ons: ") + addOns.join(QStringLiteral(", ")) + problems;
}

// Asks the Units screen about 101 and the vacancy report about all of P1, so the list may name 102
// as well.
QString oldUnit(Office &o)
{
    QString status;
    {
        // The block closes the screen before the report is printed.
        properties::frmUnit screen(proptest::context(o.c()));
        screen.Get_UnitInfo(o.unit101);
        status = screen.findChild<QComboBox *>(QStringLiteral("cboStatus"))->currentText();
    }
    closePreviews();
    o.dialogs.clear();
    modPrint::Print_PropertyVacantUnitReport(layout("Vacant Units.rpt"), o.p1, true, false);
    QStringList vacant;
    for (const QStringList &r : printedRows({QStringLiteral("Unit Number"), QStringLiteral("Unit Status")}))
        vacant << r.join(QLatin1Char(' '));
    closePreviews();
    o.dialogs.clear();
    return QStringLiteral("Units screen %1; Vacant Units %2").arg(status, vacant.join(QStringLiteral(", ")));
}

// Collects one line per reader for unit 101, so that a test can see whether they all agree. The
// applicant is the one for whom the finders and the wait list look for a unit.
QStringList unitReaders(Office &o, int applicantId)
{
    QStringList out;
    // For readers that list only what is available, being listed stands for Vacant and being
    // absent for Occupied.
    const auto listedAs = [](bool listed, const QString &word) { return listed ? word : QStringLiteral("Occupied"); };
    // The form is taken by value because the fields common to both finders are filled in here. A
    // statement that does not open gives no rows, which the callers read as not listed.
    const auto finderRows = [&](int kind, finder::FormVariables form) {
        form.findWhat = kind;
        form.applicantID = applicantId;
        form.municipality = form.unitType = QStringLiteral("0");
        finder::FinderResult result;
        data::Recordset rows;
        if (!result.open(o.c(), finder::buildStatement(kind, form, finder::Criteria())) || !result.page(o.c(), 1, 100, &rows))
            rows = data::Recordset();
        return rows;
    };
    {
        finder::FormVariables form;
        form.property = QStringLiteral("0");
        // This finder lists properties, so its word is about P1 as a whole and not about unit 101
        // by itself.
        data::Recordset rows = finderRows(eFindOfferProp, form);
        bool listed = false;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            listed = listed || rows.field(QStringLiteral("ID")).toInt() == o.p1;
        out << QStringLiteral("Offer Property Finder: ") + listedAs(listed, QStringLiteral("Vacant"));
    }
    {
        finder::FormVariables form;
        form.propertyID = o.p1;
        data::Recordset rows = finderRows(eFindOfferUnit, form);
        // Stays Occupied unless 101 is listed; if it is, the row's own status gives the word, so a
        // unit listed with another status is noticed.
        QString word = QStringLiteral("Occupied");
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            if (rows.field(QStringLiteral("Unit_ID")).toInt() == o.unit101)
                word = applicants::unitStatusWord(rows.field(QStringLiteral("Status")).toInt());
        out << QStringLiteral("Offer Unit Finder: ") + word;
    }
    {
        applicants::WaitListCriteria criteria;
        criteria.applicantId = applicantId;
        criteria.municipalities = QStringLiteral("0");
        criteria.properties = QString::number(o.p1);
        criteria.moveIn = DateText::emptyDate();
        applicants::RentHousehold household;
        household.applicantId = applicantId;
        household.args.marketRentFlag = true;
        applicants::ListingOptions options;
        options.today = QDate::currentDate();
        QVector<applicants::UnitOffer> rows;
        QString word = QStringLiteral("Occupied");
        // A failed search gets its own word, as an empty list would read as Occupied.
        if (applicants::listUnits(o.c(), criteria, household, options, &rows) == applicants::MatchOutcome::Failed)
            word = QStringLiteral("failed");
        for (const applicants::UnitOffer &r : rows)
            if (r.unit.unitId == o.unit101)
                word = applicants::unitStatusWord(r.unit.unitStatus);
        out << QStringLiteral("Wait List: ") + word;
    }
    // Has to be called straight after its print, since it reads the last report and then closes
    // it. The unit number must be the first field asked and, where a status is printed, the status
    // the last.
    const auto printed = [&](const QString &reader, const QStringList &fields, bool listedIsVacant) {
        QString word = QStringLiteral("Occupied");
        bool seen = false;
        for (const QStringList &r : printedRows(fields))
            if (r.first() == QLatin1String("101")) {
                seen = true;
                if (!listedIsVacant)
                    word = r.last();
            }
        // Where the report prints a status, a missing 101 is "not printed" and not Occupied,
        // because that report should show the unit either way.
        if (listedIsVacant)
            word = listedAs(seen, QStringLiteral("Vacant"));
        else if (!seen)
            word = QStringLiteral("not printed");
        out << reader + QStringLiteral(": ") + word;
        closePreviews();
        o.dialogs.clear();
    };
    closePreviews();
    o.dialogs.clear();
    modPrint::Print_UnitDetails(layout("Unit Details.rpt"), o.unit101, o.p1, true, false);
    printed(QStringLiteral("Unit Details"), {QStringLiteral("Unit"), QStringLiteral("Status")}, false);
    modPrint::Print_UnitList(layout("Unit List.rpt"), o.p1, true, false);
    printed(QStringLiteral("Unit List"), {QStringLiteral("Unit"), QStringLiteral("Status")}, false);
    modPrint::Print_PropertyVacantUnitReport(layout("Vacant Units.rpt"), o.p1, true, false);
    printed(QStringLiteral("Vacant Units"), {QStringLiteral("Unit Number")}, true);
    modPrint::Print_PropDetailWithTenantsReport(layout("Property Units and Tenants.rpt"), o.p1, true, false);
    printed(QStringLiteral("Property Units and Tenants"), {QStringLiteral("Unit Number"), QStringLiteral("Unit Status")}, false);
    {
        properties::frmUnit screen(proptest::context(o.c()));
        screen.Get_UnitInfo(o.unit101);
        out << QStringLiteral("Units screen: ") + screen.findChild<QComboBox *>(QStringLiteral("cboStatus"))->currentText();
    }
    o.dialogs.clear();
    return out;
}

QString households(Office &o)
{
    QStringList out;
    for (const auto &t : tenancies(o)) {
        if (!holdsFromToday(t.second))
            continue;
        // The applicant is taken from the tenancy row and not from li, so a new tenancy with an
        // applicant record of its own is read with its own household.
        const int applicant = dbtest::scalar(o.c(), QStringLiteral("SELECT [Applicant_ID] FROM [TenantUnit] WHERE [Tenant_ID] = ? AND [Unit_ID] = ?;"),
                                             {o.li.tenantId, t.first}).toInt();
        QVector<household::DependantInfo> members;
        if (!household::Get_DependantInfo(o.c(), applicant, members, false))
            return QStringLiteral("not read");
        QStringList names;
        for (const household::DependantInfo &m : members)
            names << m.FirstName.trimmed() + QLatin1Char(' ') + m.LastName.trimmed();
        out << o.units.value(t.first) + QStringLiteral(" ") + (names.isEmpty() ? QStringLiteral("nobody") : names.join(QStringLiteral(", ")));
    }
    return out.join(QStringLiteral(" | "));
}

// A snapshot of the rows a move touches: tenancies, rent schedule, payment plans and unit
// statuses. Taken before and after a step, two equal texts mean that none of these columns
// changed.
QString storedMoveRows(Office &o)
{
    const QVariantList tenant{o.li.tenantId};
    // The four parts keep their order and an empty one keeps its place, so rows cannot seem to
    // pass from one table to another. The last query has no tenant and takes in every unit, so a
    // status changed elsewhere shows too.
    return QStringList{
        rowsOf(o.c(), QStringLiteral("SELECT [Unit_ID], [Status], [MoveIn], [MoveOut] FROM [TenantUnit] WHERE [Tenant_ID] = ? ORDER BY [ID];"), tenant),
        rowsOf(o.c(), QStringLiteral("SELECT [Unit_ID], [Rent], [StartDate], [EndDate] FROM [UnitRent] WHERE [Tenant_ID] = ? ORDER BY [ID];"), tenant),
        rowsOf(o.c(), QStringLiteral("SELECT [Unit_ID], [Amount], [StartDate], [EndDate] FROM [UnitPayment] WHERE [Tenant_ID] = ? ORDER BY [ID];"), tenant),
        rowsOf(o.c(), QStringLiteral("SELECT [ID], [Status] FROM [Unit] ORDER BY [ID];"), {})}
        .join(QStringLiteral(" || "));
}

}
