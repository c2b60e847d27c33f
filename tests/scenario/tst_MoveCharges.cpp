#include "tests/scenario/MonthOffice.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/report/ReportValues.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "common/TenantRent.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/RentRun.h"
#include "program/documents/frmCharge.h"
#include "program/rules/modAccpac.h"
#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenancyStore.h"
#include "report/core/pmrWhichReport.h"
#include "report/printing/RentReports.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <cmath>

namespace {

const QString Mover = QStringLiteral("T7");

using tenanttest::monthStart;

// What a number of days of a month costs at a monthly rent, in whole units as rents are
// charged, with the factors of evenFactors.
Currency daysOf(qint64 monthly, int days, int daysInMonth)
{
    return tenanttest::wholeUnits(tenanttest::dayShare(monthly, days, daysInMonth));
}

// Prorating by the days: a day of an n-day month costs 1/n of the monthly rent.
bool evenFactors(data::Connection &c)
{
    for (int n = 28; n <= 31; ++n)
        if (!dbtest::exec(c, QStringLiteral("UPDATE [ProratedRent] SET [In%1Days] = (%2 - [ID]) / %1.0, "
                                            "[Out%1Days] = [ID] / %1.0;").arg(n).arg(n + 1)))
            return false;
    return true;
}

QString amount(const Currency &c) { return c.toString(2, QLocale::c(), false); }

}

// T7 rents a unit at 800.00 (or 650.00) with what a tenant carries: a 50.00 add-on and a
// pre-authorised plan, and moves to another unit of the property through the move's own road.
// Everything it carries follows the days as its rent does.
class TestMoveCharges : public QObject
{
    Q_OBJECT

    struct Moved
    {
        RentRunCompany::Tenancy from;
        RentRunCompany::Tenancy to;
    };

    static Moved move(MonthOffice &o, const RentRunCompany::Tenancy &t, const QDate &moveIn)
    {
        Moved m{t, {t.tenantId, dbtest::unit(o.c(), o.co->property, QStringLiteral("U-T7b"))}};
        tenants::moving::MoveRequest request;
        request.tenantId = t.tenantId;
        request.unitId = m.to.unitId;
        request.propertyId = o.co->property;
        request.oldUnitId = t.unitId;
        request.oldPropertyId = o.co->property;
        request.moveIn = moveIn;
        request.today = QDate::currentDate();
        request.login = QStringLiteral("clerk");
        if (!tenants::readRentSchedule(o.c(), t.tenantId, t.unitId, &request.read)
            || tenants::moving::moveTenancy(o.c(), request) != tenants::moving::MoveResult::Moved)
            m.to.unitId = 0;
        return m;
    }

    // T7 at 800.00 with a 50.00 add-on, moved on moveIn; no unit moved into when it failed.
    static Moved parkingMover(MonthOffice &o, const QDate &moveIn)
    {
        RentRunCompany &co = *o.co;
        if (!evenFactors(o.c()))
            return {};
        const auto t = co.tenancy(Mover, co.raw("800"), QDate(2020, 1, 1));
        co.addOn(t, QStringLiteral("Parking"), co.raw("50"));
        return move(o, t, moveIn);
    }

    // A move on the 15th of this month, and one entered ahead for the 15th of the next.
    static void addMoveMonths()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("monthsOn");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, this month", qPrintable(b)) << b << 0;
            QTest::addRow("%s, entered ahead", qPrintable(b)) << b << 1;
        }
    }

    static QVector<documents::RentCalcRecord> calculate(MonthOffice &o, const QDate &month)
    {
        QVector<documents::RentCalcRecord> lines;
        QString failedAt;
        if (!documents::calculateRents(o.c(), month.year(), month.month(), documents::ByTenantNumber, o.co->defaults, &lines,
                                       &failedAt))
            qWarning("calculation failed at %s: %s", qPrintable(failedAt), qPrintable(dbtest::errorText(o.c())));
        return lines;
    }

    // The mover's lines: "number amount", in the order of their numbers.
    static QStringList moverLines(const QVector<documents::RentCalcRecord> &lines)
    {
        QStringList shown;
        for (const documents::RentCalcRecord &l : lines)
            if (l.TenantNumber.trimmed() == Mover)
                shown << l.RentNum.trimmed() + QLatin1Char(' ') + amount(l.Amount);
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    static QString number(const QDate &month, int place = 1)
    {
        return Mover + month.toString(QStringLiteral("-MMyy")) + (place > 1 ? QStringLiteral("-%1").arg(place) : QString());
    }

private Q_SLOTS:
    // The add-on goes once a month on the line with the month's own number, whichever month
    // the move falls in; the "-2" line holds the new unit's days alone.
    void theAddOnIsChargedOnceInTheMonthOfAMove_data() { addMoveMonths(); }
    void theAddOnIsChargedOnceInTheMonthOfAMove()
    {
        QFETCH(QString, backend);
        QFETCH(int, monthsOn);
        MonthOffice o(backend);
        QVERIFY2(o.problem().isEmpty(), qPrintable(o.problem()));
        const QDate month = monthStart(monthsOn);
        QVERIFY(parkingMover(o, month.addDays(14)).to.unitId);
        const int n = month.daysInMonth();
        QCOMPARE(moverLines(calculate(o, month)),
                 (QStringList{number(month) + QLatin1Char(' ') + amount(daysOf(800, 14, n) + MonthOffice::money("50")),
                              number(month, 2) + QLatin1Char(' ') + amount(daysOf(800, n - 14, n))}));
    }

    // The single rent of the tenancy moved into is its days alone: the add-on goes with the
    // rent of the month's own number.
    void aSingleRentOfTheTenancyMovedIntoCarriesNoAddOn_data() { TestDatabase::addBackendData(); }
    void aSingleRentOfTheTenancyMovedIntoCarriesNoAddOn()
    {
        QFETCH(QString, backend);
        MonthOffice o(backend);
        QVERIFY2(o.problem().isEmpty(), qPrintable(o.problem()));
        const QDate month = monthStart(0);
        const Moved m = parkingMover(o, month.addDays(14));
        QVERIFY(m.to.unitId);
        const int n = month.daysInMonth();
        for (const auto &[tenancy, expected] : {std::pair{m.from, daysOf(800, 14, n) + MonthOffice::money("50")},
                                                std::pair{m.to, daysOf(800, n - 14, n)}}) {
            documents::frmCharge::Preset p;
            p.kind = documents::ChargeKind::Rent;
            p.tenantId = tenancy.tenantId;
            p.unitId = tenancy.unitId;
            p.callerCode = documents::CallerRentRun;
            p.monthIndex = month.month() - 1;
            p.yearIndex = int(Load_FiscalYears(month.year()).indexOf(QString::number(month.year())));
            documents::frmCharge *screen = documents::Show_ChargeScreen(p);
            QVERIFY(screen);
            QCOMPARE(o.f.dialogs().titles(), QStringList());
            QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("eqeAmount"))->text(), amount(expected));
            screen->parentWidget()->close();
            o.f.dialogs().clear();
        }
    }

    // Tenant Rent Details prints each tenancy's rent of the month as the days give it, and the
    // add-on once: in the month of the move, and while a move entered ahead is still to come.
    void rentDetailsPrintEachTenancyAndTheAddOnOnce_data() { addMoveMonths(); }
    void rentDetailsPrintEachTenancyAndTheAddOnOnce()
    {
        QFETCH(QString, backend);
        QFETCH(int, monthsOn);
        MonthOffice o(backend);
        QVERIFY2(o.problem().isEmpty(), qPrintable(o.problem()));
        RentRunCompany &co = *o.co;
        QVERIFY(parkingMover(o, monthStart(monthsOn).addDays(14)).to.unitId);
        const int n = monthStart(0).daysInMonth();
        const QString raw800 = QString::number(co.raw("800"));
        const QStringList rents = monthsOn == 0 ? QStringList{QString::number(daysOf(800, 14, n).raw()),
                                                              QString::number(daysOf(800, n - 14, n).raw())}
                                                : QStringList{raw800, QStringLiteral("<null>")};

        QVERIFY(o.selector(3, eRptTenantSOA));
        const QDir reports(qEnvironmentVariable("TENMORA_SOURCE_DIR") + QStringLiteral("/Reports"));
        modPrint::Print_RentDetail(reports.filePath(QStringLiteral("Tenant Rent Details.rpt")), 1, 0, 0, Mover, Mover, false,
                                   false);
        QCOMPARE(o.f.dialogs().titles(), QStringList());
        QCOMPARE(bandValues(QStringLiteral("Rent")), rents);
        QCOMPARE(reportValues(QStringLiteral("DetailName")), (QStringList{QStringLiteral("Parking"), QString()}));
        QCOMPARE(reportValues(QStringLiteral("DetailAmount"), true), QStringList{QString::number(co.raw("50"))});
    }

    // A 650.00 pre-authorised plan pays the rents of the unit left until the day before the
    // move-in and those of the unit moved into from it; in the month of the move one payment of
    // 650.00 pays both lines in the order of their numbers. The plan grid of each tenancy and
    // the Pre Rent PAP PDC report say the same. A plan row stored without a start pays as it did.
    void thePlanPaysEachTenancyForItsDays_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("started");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, plan with a start", qPrintable(b)) << b << true;
            QTest::addRow("%s, plan stored without a start", qPrintable(b)) << b << false;
        }
    }
    void thePlanPaysEachTenancyForItsDays()
    {
        QFETCH(QString, backend);
        QFETCH(bool, started);
        MonthOffice o(backend);
        QVERIFY2(o.problem().isEmpty(), qPrintable(o.problem()));
        data::Connection &c = o.c();
        RentRunCompany &co = *o.co;
        QVERIFY(evenFactors(c));
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [AutoNumber] SET [PayPrefix] = 'AP';")));
        const auto t = co.tenancy(Mover, co.raw("650"), QDate(2020, 1, 1));
        co.plan(t, co.pap, co.raw("650"), 1, 1, started ? QDate(2020, 1, 1) : QDate());
        const QDate moveIn = monthStart(2).addDays(14);
        const Moved m = move(o, t, moveIn);
        QVERIFY(m.to.unitId);

        // The plan grid of each tenancy: the unit left's plan ends the day before the move-in.
        QVector<tenants::PaymentRow> left, moved;
        QVERIFY(tenants::readPaymentPlan(c, t.tenantId, m.from.unitId, &left));
        QVERIFY(tenants::readPaymentPlan(c, t.tenantId, m.to.unitId, &moved));
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].EndDate, moveIn.addDays(-1));
        QCOMPARE(left[0].StartDate.isValid() && left[0].StartDate.year() >= 1900, started);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved[0].StartDate, moveIn);
        QCOMPARE(moved[0].PaymentType_ID, co.pap);
        QCOMPARE(moved[0].Amount, MonthOffice::money("650"));

        const QDir reports(qEnvironmentVariable("TENMORA_SOURCE_DIR") + QStringLiteral("/Reports"));
        for (int on = 0; on <= 3; ++on) {
            const QDate month = monthStart(on);
            const int n = month.daysInMonth();
            // Pre Rent PAP PDC names the mover's plan once, whichever tenancy holds it.
            QVERIFY(o.selector(3, eRptTenantSOA));
            modPrint::Print_PreRentPAPPDCReport(reports.filePath(QStringLiteral("Pre Rent PAP PDC.rpt")), qint16(month.month()),
                                                QString::number(month.year()), false, false);
            QCOMPARE(o.f.dialogs().titles(), QStringList());
            QCOMPARE(reportValues(QStringLiteral("Tenant Number")), QStringList{Mover});
            QCOMPARE(reportValues(QStringLiteral("Amount")), QStringList{QString::number(co.raw("650"))});

            QVector<documents::RentCalcRecord> lines = calculate(o, month);
            QString failedAt;
            QVector<documents::UnpaidPlan> unpaid;
            QCOMPARE(documents::acceptRents(c, month.year(), month.month(), lines, co.defaults, QStringLiteral("clerk"),
                                            &failedAt, {}, &unpaid),
                     documents::AcceptOutcome::Accepted);
            QVERIFY(unpaid.isEmpty());
            const QStringList rents = on < 2    ? QStringList{number(month) + QStringLiteral(" 650.00 PAP paid")}
                                      : on == 2 ? QStringList{number(month) + QLatin1Char(' ') + amount(daysOf(650, 14, n))
                                                                  + QStringLiteral(" PAP paid"),
                                                              number(month, 2) + QLatin1Char(' ')
                                                                  + amount(daysOf(650, n - 14, n)) + QStringLiteral(" PAP paid")}
                                                : QStringList{number(month) + QStringLiteral(" 650.00 PAP paid")};
            data::Recordset stored = c.query(
                QStringLiteral("SELECT [Rents].[RentNum], [Rents].[Amount], [PaymentType].[Code], [Rents].[Paid] FROM [Rents] "
                               "LEFT OUTER JOIN [PaymentType] ON [PaymentType].[ID] = [Rents].[PaymentType_ID] "
                               "WHERE [Rents].[RentNum] LIKE ? ORDER BY [Rents].[RentNum];"),
                QVariantList{QString(number(month) + QLatin1Char('%'))});
            QStringList got;
            for (stored.moveFirst(); !stored.eof(); stored.moveNext())
                got << stored[QStringLiteral("RentNum")].toText().trimmed() + QLatin1Char(' ')
                           + amount(stored[QStringLiteral("Amount")].toCurrency()) + QLatin1Char(' ')
                           + stored[QStringLiteral("Code")].toText().trimmed()
                           + (stored[QStringLiteral("Paid")].toFlag() ? QStringLiteral(" paid") : QStringLiteral(" owed"));
            QCOMPARE(got, rents);

            // One automatic payment of the plan's amount, allocated in the order of the numbers.
            data::Recordset paid = c.query(
                QStringLiteral("SELECT [Payments].[Amount] AS [Paid], [Payments].[PayDate], [Rents].[RentNum], "
                               "[PaymentDetails].[AMOUNT] AS [Allocated] FROM [Payments] "
                               "INNER JOIN [PaymentDetails] ON [PaymentDetails].[Payments_ID] = [Payments].[ID] "
                               "INNER JOIN [Rents] ON [Rents].[ID] = [PaymentDetails].[Rents_ID] "
                               "WHERE [Rents].[RentNum] LIKE ? ORDER BY [PaymentDetails].[ID];"),
                QVariantList{QString(number(month) + QLatin1Char('%'))});
            QStringList allocated;
            for (paid.moveFirst(); !paid.eof(); paid.moveNext())
                allocated << amount(paid[QStringLiteral("Paid")].toCurrency()) + QLatin1Char(' ')
                                 + paid[QStringLiteral("PayDate")].toDate().toString(Qt::ISODate) + QStringLiteral(" to ")
                                 + paid[QStringLiteral("RentNum")].toText().trimmed() + QLatin1Char(' ')
                                 + amount(paid[QStringLiteral("Allocated")].toCurrency());
            const QString payment = QStringLiteral("650.00 ") + month.toString(Qt::ISODate) + QStringLiteral(" to ");
            const QStringList payments = on == 2 ? QStringList{payment + number(month) + QLatin1Char(' ') + amount(daysOf(650, 14, n)),
                                                               payment + number(month, 2) + QLatin1Char(' ')
                                                                   + amount(daysOf(650, n - 14, n))}
                                                 : QStringList{payment + number(month) + QStringLiteral(" 650.00")};
            QCOMPARE(allocated, payments);
        }
        QCOMPARE(co.count(QStringLiteral("Payments")), 4);
        QCOMPARE(co.count(QStringLiteral("Prepayments")), 0);
    }

    // A rent stored for the month before a move in it was entered stands as charged: the run
    // adds no line for the tenant, and the Rent Charges screen lists the stored rent alone.
    void aRentStoredBeforeAMoveStandsForTheMonth_data() { TestDatabase::addBackendData(); }
    void aRentStoredBeforeAMoveStandsForTheMonth()
    {
        QFETCH(QString, backend);
        MonthOffice o(backend);
        QVERIFY2(o.problem().isEmpty(), qPrintable(o.problem()));
        data::Connection &c = o.c();
        RentRunCompany &co = *o.co;
        const auto t = co.tenancy(Mover, co.raw("800"), QDate(2020, 1, 1));
        const QDate month = monthStart(1);
        documents::RentRecord single{0, t.tenantId, t.unitId, co.cheque, number(month), month, month.addDays(4),
                                     MonthOffice::money("800"), documents::rentComment(month)};
        QVERIFY(documents::insertRent(c, single, QStringLiteral("clerk")));
        QVERIFY(move(o, t, month.addDays(14)).to.unitId);

        QCOMPARE(moverLines(calculate(o, month)), QStringList());
        QVector<documents::RentCalcRecord> listed;
        QVERIFY(documents::loadMonthRents(c, month.year(), month.month(), co.defaults, &listed));
        QCOMPARE(moverLines(listed), QStringList{number(month) + QStringLiteral(" 800.00")});
    }
};

TENMORA_TEST(TestMoveCharges)
#include "tst_MoveCharges.moc"
