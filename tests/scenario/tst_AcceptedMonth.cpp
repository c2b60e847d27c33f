/*
 * Runs a Rent Charges screen through calculate and Accept while a second database connection
 * changes a tenancy in between. Each data row builds its own MonthOffice, and the change reaches
 * the screen through the database alone. The order matters: the screen's lines are copied first,
 * then the change is made, then the expected month is calculated, and Accept comes last. The
 * stored rows and the lines on screen are reduced to the same sorted "number amount" text, so each
 * can be compared directly with the expected month.
 */
#include "tests/scenario/MonthOffice.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "common/ProratedRent.h"
#include "platform/data/Connection.h"
#include "program/applicants/OfferAcceptance.h"
#include "program/documents/RentRun.h"
#include "program/documents/frmRent.h"
#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/TenantStore.h"

#include <QTableWidget>
#include <QTest>
#include <algorithm>

using namespace documents;

namespace {

// "number amount" of each line, in number order.
QStringList numbered(const QVector<RentCalcRecord> &lines)
{
    QStringList shown;
    for (const RentCalcRecord &l : lines)
        shown << l.RentNum.trimmed() + QLatin1Char(' ') + l.Amount.toCurrencyString();
    // The number leads each entry, so a plain text sort orders by number, and the amount decides
    // only between equal numbers.
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Reads the whole table with no month filter, so a rent stored for another month would also make
// the comparison fail. The text must keep the form that numbered() builds.
QStringList storedRents(data::Connection &c)
{
    QStringList stored;
    data::Recordset rows = c.query(QStringLiteral("SELECT [RentNum], [Amount] FROM [Rents];"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        stored << rows[QStringLiteral("RentNum")].toText().trimmed() + QLatin1Char(' ')
                      + rows[QStringLiteral("Amount")].toCurrency().toCurrencyString();
    // The query has no ORDER BY, so the backend may return the rows in any order.
    std::sort(stored.begin(), stored.end());
    return stored;
}

}

// T1 (500.00) and T7 (800.00 by its schedule) have held their units for years. The Rent
// Charges screen calculates this month; before Accept another workstation changes the office
// through its own screens' stores: T7 made Past today, a raise of T7 to 900.00 from the
// month's 1st, T7 moved to another unit today, or an applicant accepting an offer from the
// month's 1st (tenant T9). Accept then stores the month as the rent rule gives it at that
// moment, the screen shows what was stored, and one box names each tenancy whose line
// changed, came or went; T1 is never named.
class TestAcceptedMonth : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void acceptanceStoresTheMonthAsItStandsThen_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("change");
        // The names found are sorted before the comparison, so a row with several names must list
        // them in that order.
        QTest::addColumn<QStringList>("named");     // the tenant numbers the box names, a line each
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray name = b.toLatin1();
            QTest::addRow("%s, made Past", name.constData()) << b << "past" << QStringList{"T7"};
            QTest::addRow("%s, a raise", name.constData()) << b << "raise" << QStringList{"T7"};
            // T7 is expected twice because the tenancy left and the one moved into each get a line
            // of their own.
            QTest::addRow("%s, a move", name.constData()) << b << "move" << QStringList{"T7", "T7"};
            QTest::addRow("%s, a new tenancy", name.constData()) << b << "new" << QStringList{"T9"};
        }
    }
    void acceptanceStoresTheMonthAsItStandsThen()
    {
        QFETCH(QString, backend);
        QFETCH(QString, change);
        QFETCH(QStringList, named);
        MonthOffice o(backend);
        // This must pass before o.co is dereferenced: on failure QVERIFY2 returns from the test,
        // so an office that is not ready is not used.
        QVERIFY2(o.problem().isEmpty(), qPrintable(o.problem()));
        data::Connection &c = o.c();
        RentRunCompany &co = *o.co;
        // Gives changes dated within the month a share by days: a move-out on the 15th of a 30-day
        // month pays 15/30, so 800.00 becomes 400.00.
        QVERIFY(o.evenProratedTable());
        const QDate today = o.today;
        const QDate longAgo(2020, 1, 1);
        co.tenancy(QStringLiteral("T1"), co.raw("500"), longAgo);
        const RentRunCompany::Tenancy t7 = co.tenancy(QStringLiteral("T7"), co.raw("800"), longAgo);
        QVERIFY(dbtest::insertRow(c, QStringLiteral("UnitRent"),
                                  {{QStringLiteral("Tenant_ID"), t7.tenantId}, {QStringLiteral("Unit_ID"), t7.unitId},
                                   {QStringLiteral("Rent"), co.raw("800")}, {QStringLiteral("StartDate"), RentRunCompany::at(longAgo)},
                                   {QStringLiteral("EndDate"), RentRunCompany::at(QDate(1899, 12, 31))}}));
        // The free unit and the offer below are set up for every row, though only the move and the
        // new tenancy use them. Neither may add a line to the first calculation, which expects
        // just T1 and T7.
        const int freeUnit = dbtest::unit(c, co.property, QStringLiteral("U-T7B"));
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Applicant] SET [MarketRent] = 0 WHERE [ID] = ?;"), {o.applicantId}));
        const int offer = offertest::addOffer(c, o.applicantId, o.site, o.unitId, 0, o.monthStart, co.raw("800"));

        o.f.mainWindow().runCommand(QStringLiteral("mnuFileRents"));
        frmRent *screen = o.openScreen<frmRent>();
        QVERIFY(screen);
        screen->qvbRefresh_Click();
        // A copy, so it still holds the first calculation after Accept has changed the screen's
        // own lines.
        const QVector<RentCalcRecord> shown = screen->lines();
        QCOMPARE(shown.size(), 2);

        // The other workstation.
        data::Connection other;
        QVERIFY2(other.open(o.f.connectionString()), qPrintable(dbtest::errorText(other)));
        QVector<tenants::RentRow> schedule;
        // Read before any change, as the other workstation would have loaded it; the status
        // change, the raise and the move are all handed this schedule as their starting point.
        QVERIFY(tenants::readRentSchedule(other, t7.tenantId, t7.unitId, &schedule));
        if (change == QLatin1String("past")) {
            tenants::TenantInfo read;
            QCOMPARE(tenants::readTenant(other, t7.tenantId, t7.unitId, &read), tenants::TenantRead::Found);
            // The edit goes into a copy because applyStatusChange takes both the tenancy as read
            // and the tenancy as wanted.
            tenants::TenantInfo past = read;
            past.Status = tenants::Past;
            past.StatusChange = today;
            past.MOReason = 4;
            ProratedTable table;
            QVERIFY(table.load(other));
            tenants::TransitionResult result;
            QVERIFY2(tenants::applyStatusChange(other, read, past, tenants::StatusAction::ToPast, schedule,
                                                QStringLiteral("other"), table, today, &result),
                     qPrintable(dbtest::errorText(other)));
        } else if (change == QLatin1String("raise")) {
            QVector<tenants::RentRow> stored;
            // Appends the 900.00 period to the list it is given and leaves the 800.00 period as it
            // is.
            const auto raise = [&](QVector<tenants::RentRow> *periods) {
                tenants::RentRow row;
                row.Rent = MonthOffice::money("900");
                row.StartDate = o.monthStart;
                row.EndDate = QDate(1899, 12, 31);
                periods->append(row);
                return true;
            };
            QCOMPARE(tenants::writeSchedule(other, t7.tenantId, t7.unitId, schedule, raise, &stored),
                     tenants::ScheduleWrite::Written);
        } else if (change == QLatin1String("move")) {
            tenants::moving::MoveRequest move;
            move.tenantId = t7.tenantId;
            move.unitId = freeUnit;
            move.propertyId = co.property;
            move.oldUnitId = t7.unitId;
            move.oldPropertyId = co.property;
            move.moveIn = today;
            move.today = today;
            move.login = QStringLiteral("other");
            move.read = schedule;
            QCOMPARE(tenants::moving::moveTenancy(other, move), tenants::moving::MoveResult::Moved);
        } else {
            applicants::AcceptanceContext context = offertest::acceptance(other, today);
            const applicants::AcceptOutcome accepted
                = applicants::acceptOffer(context, offer, QStringLiteral("T9"), QStringLiteral("frmOffer.qvbAccept_Click"));
            QCOMPARE(accepted.status, applicants::AcceptStatus::Accepted);
        }
        // What the rent rule gives for the month now, which the screen's lines no longer are.
        QVector<RentCalcRecord> now;
        QString failedAt;
        // Calculated before Accept, so the expectation does not depend on rows that Accept itself
        // writes to Rents.
        QVERIFY2(calculateRents(other, today.year(), today.month(), ByTenantNumber, co.defaults, &now, &failedAt),
                 qPrintable(failedAt));
        // Guards the checks below: if the change left the month as it was, a screen that stored
        // its old lines would pass them too.
        QVERIFY(numbered(now) != numbered(shown));

        // Leaves only the boxes raised by Accept for the checks on titles and text.
        o.f.dialogs().clear();
        screen->qvbAccept_Click();
        QVERIFY(screen->rentsDoneFlag());
        QCOMPARE(storedRents(c), numbered(now));
        QCOMPARE(numbered(screen->lines()), numbered(now));
        QCOMPARE(screen->grid()->rowCount(), int(now.size()));
        // Compares the full list of titles, so a second box of any kind fails as well.
        QCOMPARE(o.f.dialogs().titles(), QStringList{ChangedRentsTitle});
        const QStringList lines = o.f.dialogs().last().text.split(QStringLiteral("\r\n"));
        QStringList tenants;
        // Takes the word after the first " of ": a line reading "N of T7 rest" gives "T7". A line
        // without " of " gives an empty string, which matches no expected name.
        for (const QString &line : lines)
            tenants << line.section(QStringLiteral(" of "), 1).section(QLatin1Char(' '), 0, 0);
        // Repeated names are kept, so the two T7 lines of a move are both counted, and a line
        // naming T1 would fail the comparison.
        std::sort(tenants.begin(), tenants.end());
        QCOMPARE(tenants, named);
    }
};

TENMORA_TEST(TestAcceptedMonth)
#include "tst_AcceptedMonth.moc"
