#include "tests/scenario/MonthOffice.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/report/ReportValues.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "common/TenantRent.h"
#include "platform/ui/FlexGrid.h"
#include "program/applicants/OfferAcceptance.h"
#include "program/documents/ChargeRules.h"
#include "program/documents/RentRun.h"
#include "program/documents/frmRent.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/frmTenant.h"
#include "report/core/pmrWhichReport.h"
#include "report/printing/PropertyReports.h"
#include "report/printing/RentReports.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// What a case leaves: this month's rent as the run charges it ("none": the run names the
// tenancy, nothing is charged; empty: the month is not owed, nothing is charged or named), the
// rent the tenant screen's header shows today, today's rent as Property Units and Tenants
// prints it, and the coming month's rent as the Pre Rent Roll prints it (empty: no rent
// printed).
struct Expected
{
    QString month;
    QString header;
    QString today;
    QString next;
};

Currency money(const QString &text)
{
    return *Currency::fromPlainString(text);
}

QString raw(const QString &amount)
{
    return amount.isEmpty() || amount == QLatin1String("none") ? QStringLiteral("<null>")
                                                               : QString::number(money(amount).raw());
}

const QString TheTenant = QStringLiteral("T7");

// The company's table gives a day d of a month of n days (n - d + 1) / n moving in and d / n
// moving out; a stay of k days within a month is k / n. Whole units, halves away from zero.
QString units(double value)
{
    return QString::number(static_cast<qint64>(std::floor(value + 0.5))) + QStringLiteral(".00");
}
double in(int monthly, const QDate &day)
{
    return std::floor(double(monthly) * (day.daysInMonth() - day.day() + 1) / day.daysInMonth() + 0.5);
}
double out(int monthly, const QDate &day)
{
    return std::floor(double(monthly) * day.day() / day.daysInMonth() + 0.5);
}
QDate next15(const QDate &first)
{
    return first.addMonths(1).addDays(14);
}
double stay(int monthly, int days, const QDate &inMonth)
{
    return std::floor(double(monthly) * days / inMonth.daysInMonth() + 0.5);
}

// A rent period as it is typed into the schedule grid; no end leaves it open.
struct Period
{
    QString amount;
    QDate start;
    QDate end;
};

}

Q_DECLARE_METATYPE(Expected)

class TestRentReaders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One table of cases through the definition and through every reader: the rent run, the
    // charge screen's single rent, the tenant screen's header, the Pre Rent Roll, Property
    // Units and Tenants, Tenant Rent Details and the rents-before-accept report printed from
    // the rent-run screen. Schedules are typed into the tenant screen's grid and statuses
    // changed through its status list; the dates are this month's, whatever day it is.
    void everyReaderGivesTheDefinitionsRent_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Expected>("expected");
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const int d = today.day();
        const auto ifAfter = [d](int day, const QString &from, const QString &before) { return d >= day ? from : before; };
        for (const QString &b : TestDatabase::backends()) {
            const auto row = [&](const char *kind) -> QTestData & {
                return QTest::addRow("%s, %s", qPrintable(b), kind) << b << QString::fromLatin1(kind);
            };
            row("schedule changed this month") << Expected{"650.00", "650.00", "650.00", "650.00"};
            row("a gap") << Expected{"none", "720.00", "", "700.00"};
            row("a period starting next month") << Expected{"600.00", "600.00", "600.00", "900.00"};
            row("market rent raised without opening a screen") << Expected{"1000.00", "1000.00", "1000.00", "1000.00"};
            row("notice withdrawn") << Expected{"650.00", "650.00", "650.00", "650.00"};
            // Accepted from the 10th at 800.00, the move-in corrected to the 20th; the header
            // shows the rent of the first day held, the first month from the 10th, on any day.
            const QString tenth = units(in(800, first.addDays(9)));
            // Property Units and Tenants prints no rent before the move-in, a day not owed.
            row("corrected move-in") << Expected{units(in(800, first.addDays(19))), tenth, ifAfter(20, tenth, ""), "800.00"};
            row("made current early") << Expected{units(in(800, today)), "800.00", "800.00", "800.00"};
            row("moved back") << Expected{units(in(650, today)), "650.00", "650.00", "650.00"};
            row("past made current mid-month") << Expected{units(in(650, today)), "650.00", "650.00", "700.00"};
            const QString firstMonth = units(in(800, today));
            row("notice withdrawn on the move-in day") << Expected{firstMonth, firstMonth, firstMonth, "800.00"};
            const QString raised = ifAfter(16, "900.00", "850.00");
            row("a raise entered to the month's end")
                << Expected{units(out(850, first.addDays(14)) + in(900, first.addDays(15))), raised, raised, "950.00"};
            const QString changed = d <= 10 ? QStringLiteral("600.00") : d <= 20 ? QStringLiteral("700.00") : QStringLiteral("800.00");
            row("two changes in one month")
                << Expected{units(out(600, first.addDays(9)) + stay(700, 10, first) + in(800, first.addDays(20))), changed, changed,
                            "800.00"};
            row("a raise over an open row") << Expected{"950.00", "950.00", "950.00", "950.00"};
            row("a schedule whose last row is not next month's rent") << Expected{"650.00", "650.00", "650.00", "700.00"};
            row("moving out before next month")
                << Expected{units(out(800, first.addDays(19))), "800.00", ifAfter(21, "", "800.00"), ""};
            // Accepted at 800.00 from the 2nd and from the month's last day: each first month is
            // its own period's, never prorated again. The header shows it before the move-in too,
            // as the rent of the first day held: the unit's 600.00 is charged by no reader.
            const QDate last = first.addMonths(1).addDays(-1);
            const QString second = units(in(800, first.addDays(1))), lastDay = units(in(800, last));
            row("accepted from the 2nd") << Expected{second, second, ifAfter(2, second, ""), "800.00"};
            row("accepted from the month's last day") << Expected{lastDay, lastDay, ifAfter(last.day(), lastDay, ""), "800.00"};
            const QString fromTenth = ifAfter(10, "750.00", "700.00");
            row("a raise from the 10th over an open row")
                << Expected{units(out(700, first.addDays(8)) + in(750, first.addDays(9))), fromTenth, fromTenth, "750.00"};
            const QString gapHeader = d <= 10 ? QStringLiteral("700.00") : d <= 20 ? QStringLiteral("720.00") : QStringLiteral("750.00");
            row("a gap in the middle of the month")
                << Expected{"none", gapHeader, gapHeader == QLatin1String("720.00") ? QString() : gapHeader, "750.00"};
            row("notice to the month's end") << Expected{"800.00", "800.00", "800.00", ""};
            row("a stored period of 0.00") << Expected{"none", "720.00", "", ""};
            row("a stored period of -100.00 from the 16th")
                << Expected{"none", ifAfter(16, "720.00", "650.00"), ifAfter(16, "", "650.00"), ""};
            // Without a schedule the tenancy's own rent is its rent; 0.00 or less is none, and
            // the header shows the unit's rent as for any day without one.
            row("no schedule, a rent of its own of 0.00") << Expected{"none", "720.00", "", ""};
            row("no schedule, a rent of its own of -100.00") << Expected{"none", "720.00", "", ""};
            row("no schedule at market rent, the unit's rent 0.00") << Expected{"none", "0.00", "", ""};
            // Moved out on the last day of last month, still under notice: nothing owed.
            row("a notice tenancy moved out last month") << Expected{"", "800.00", "", "unlisted"};
            // Made Past today without a move-out: the days before today are owed, none after;
            // it holds no unit today, so the reports of today and next month leave it out.
            row("made past today without a move-out")
                << Expected{d > 1 ? units(out(800, today.addDays(-1))) : QString(), "800.00", "", "unlisted"};
            // Past with a move-out on next month's 15th: it holds its unit, and owes, until then.
            row("past with a move-out next month") << Expected{"800.00", "800.00", "800.00", units(out(800, next15(first)))};
        }
    }
    void everyReaderGivesTheDefinitionsRent()
    {
        QFETCH(QString, backend);
        QFETCH(QString, kind);
        QFETCH(Expected, expected);
        MonthOffice o(backend);
        QVERIFY2(o.problem().isEmpty(), qPrintable(o.problem()));
        data::Connection &c = o.c();
        RentRunCompany &co = *o.co;
        QVERIFY(o.evenProratedTable());
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const QDate next = first.addMonths(1);
        const QDate longAgo(2020, 1, 1);
        const auto sql = [&](const QString &text, const QVariantList &values) { QVERIFY(dbtest::exec(c, text, values)); };

        RentRunCompany::Tenancy t;
        const auto tenancy = [&] {
            t = co.tenancy(TheTenant, co.raw("800"), longAgo);
            sql(QStringLiteral("UPDATE [Unit] SET [Rent] = ? WHERE [ID] = ?;"), {co.raw("720"), t.unitId});
        };
        // The applicant of the office accepts the unit from a day at 800.00, as the Offers screen does.
        const auto accept = [&](const QDate &moveIn) {
            // The household pays the rent it is offered, not the unit's market rent.
            sql(QStringLiteral("UPDATE [Applicant] SET [MarketRent] = 0 WHERE [ID] = ?;"), {o.applicantId});
            const int offer = offertest::addOffer(c, o.applicantId, o.site, o.unitId, 0, moveIn, co.raw("800"));
            applicants::AcceptanceContext context = offertest::acceptance(c, today);
            const applicants::AcceptOutcome accepted = applicants::acceptOffer(context, offer, TheTenant, QStringLiteral("frmOffer.qvbAccept_Click"));
            QCOMPARE(accepted.status, applicants::AcceptStatus::Accepted);
            t = {accepted.tenantId, accepted.unitId};
        };
        tenants::frmTenant *screen = nullptr;
        const auto show = [&] {
            screen = tenants::Show_TenantScreen();
            QVERIFY(screen);
            screen->Get_TenantInfo(t.tenantId, t.unitId);
            screen->findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(1);
        };
        const auto save = [&] {
            QVERIFY2(screen->qvbSave_Click(), qPrintable(o.f.dialogs().titles().join(QLatin1Char('|'))));
        };
        // Periods typed into the schedule grid, each on a row of its own, and saved.
        const auto enter = [&](const QVector<Period> &periods) {
            auto *grid = screen->findChild<FlexGrid *>(QStringLiteral("flgRent"));
            for (const Period &p : periods) {
                const int row = static_cast<int>(screen->rentSchedule().size());
                if (row == 0) {
                    grid->setCurrentCell(0, 0);
                } else {
                    QVERIFY(grid->moveTo(row - 1, 0));
                    QTest::keyClick(grid->editBox(), Qt::Key_Insert);
                }
                QCOMPARE(screen->rentSchedule().size(), row + 1);
                QVERIFY(MonthOffice::typeIntoCell(grid, row, 0, p.amount));
                QVERIFY(MonthOffice::typeIntoCell(grid, row, 1, MonthOffice::shown(p.start)));
                if (p.end.isValid())
                    QVERIFY(MonthOffice::typeIntoCell(grid, row, 2, MonthOffice::shown(p.end)));
            }
            QVERIFY(grid->hideEditors());
            save();
        };
        // A status chosen in the status list and confirmed, then saved.
        const auto status = [&](int chosen) {
            auto *list = screen->findChild<QComboBox *>(QStringLiteral("cboStatus"));
            o.f.dialogs().answer(Dialogs::Answer::Yes);
            list->setCurrentIndex(chosen);
            Q_EMIT list->activated(chosen);
            save();
            o.f.dialogs().clear();
        };
        const auto moveOut = [&](const QDate &day) {
            MonthOffice::typeInto(screen, "eqeMoveOut", MonthOffice::shown(day));
            save();
        };
        // The tenancy's own rent and the unit's, as stored, without a schedule.
        const auto storedRents = [&](const char *own, const char *unit, bool market) {
            sql(QStringLiteral("UPDATE [TenantUnit] SET [Rent] = ?, [IsMarketRent] = ? WHERE [Tenant_ID] = ?;"),
                {co.raw(own), market ? 1 : 0, t.tenantId});
            sql(QStringLiteral("UPDATE [Unit] SET [Rent] = ? WHERE [ID] = ?;"), {co.raw(unit), t.unitId});
        };
        const auto storedPeriod = [&](const char *rent, const QDate &start) {
            QVERIFY(dbtest::insertRow(c, QStringLiteral("UnitRent"),
                                      {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                       {QStringLiteral("Rent"), co.raw(rent)}, {QStringLiteral("StartDate"), RentRunCompany::at(start)}}));
        };
        enum { Current = 0, Past = 1, Notice = 2 };

        if (kind == QLatin1String("schedule changed this month")) {
            tenancy();
            show();
            enter({{"500", longAgo, first.addDays(-1)}, {"650", first, {}}});
        } else if (kind == QLatin1String("a gap")) {
            tenancy();
            show();
            enter({{"500", longAgo, first.addDays(-1)}, {"700", next, {}}});
        } else if (kind == QLatin1String("a period starting next month")) {
            tenancy();
            show();
            enter({{"600", longAgo, next.addDays(-1)}, {"900", next, {}}});
        } else if (kind == QLatin1String("market rent raised without opening a screen")) {
            tenancy();
            sql(QStringLiteral("UPDATE [Unit] SET [Rent] = ? WHERE [ID] = ?;"), {co.raw("950"), t.unitId});
            show();
            enter({{"800", longAgo, {}}});
            screen->findChild<QCheckBox *>(QStringLiteral("chkMarketRent"))->click();
            save();
            screen->parentWidget()->close();
            sql(QStringLiteral("UPDATE [Unit] SET [Rent] = ? WHERE [ID] = ?;"), {co.raw("1000"), t.unitId});
        } else if (kind == QLatin1String("notice withdrawn")) {
            tenancy();
            show();
            enter({{"500", longAgo, QDate(2022, 12, 31)}, {"650", QDate(2023, 1, 1), {}}});
            status(Notice);
            status(Current);
        } else if (kind == QLatin1String("corrected move-in")) {
            accept(first.addDays(9));
            show();
            MonthOffice::typeInto(screen, "eqeMoveIn", MonthOffice::shown(first.addDays(19)));
            save();
        } else if (kind == QLatin1String("made current early")) {
            accept(next.addDays(14));
            show();
            status(Current);
        } else if (kind == QLatin1String("moved back")) {
            tenancy();
            show();
            enter({{"500", longAgo, QDate(2022, 12, 31)}, {"650", QDate(2023, 1, 1), first.addDays(-1)}});
            moveOut(first.addDays(-1));
            status(Past);
            status(Current);
        } else if (kind == QLatin1String("past made current mid-month")) {
            tenancy();
            show();
            enter({{"650", longAgo, first.addDays(-1)}, {"700", next, {}}});
            moveOut(first.addDays(-1));
            status(Past);
            status(Current);
        } else if (kind == QLatin1String("notice withdrawn on the move-in day")) {
            accept(today);
            show();
            status(Notice);
            status(Current);
        } else if (kind == QLatin1String("a raise entered to the month's end")) {
            tenancy();
            show();
            enter({{"850", longAgo, first.addDays(14)}, {"900", first.addDays(15), next.addDays(-1)}, {"950", next, {}}});
        } else if (kind == QLatin1String("two changes in one month")) {
            tenancy();
            show();
            enter({{"600", longAgo, first.addDays(9)}, {"700", first.addDays(10), first.addDays(19)}, {"800", first.addDays(20), {}}});
        } else if (kind == QLatin1String("a raise over an open row")) {
            tenancy();
            show();
            enter({{"900", longAgo, {}}, {"950", first, {}}});
        } else if (kind == QLatin1String("a schedule whose last row is not next month's rent")) {
            tenancy();
            show();
            enter({{"500", longAgo, first.addDays(-1)},
                   {"700", next, next.addMonths(1).addDays(-1)},
                   {"650", first, next.addDays(-1)},
                   {"800", next.addMonths(1), {}}});
        } else if (kind == QLatin1String("moving out before next month")) {
            tenancy();
            show();
            enter({{"800", longAgo, {}}});
            moveOut(first.addDays(19));
        } else if (kind == QLatin1String("accepted from the 2nd")) {
            accept(first.addDays(1));
        } else if (kind == QLatin1String("accepted from the month's last day")) {
            accept(next.addDays(-1));
        } else if (kind == QLatin1String("a raise from the 10th over an open row")) {
            tenancy();
            show();
            enter({{"700", longAgo, {}}, {"750", first.addDays(9), {}}});
        } else if (kind == QLatin1String("a gap in the middle of the month")) {
            tenancy();
            show();
            enter({{"700", longAgo, first.addDays(9)}, {"750", first.addDays(20), {}}});
        } else if (kind == QLatin1String("notice to the month's end")) {
            tenancy();
            show();
            enter({{"800", longAgo, {}}});
            status(Notice);
            moveOut(next.addDays(-1));
        } else if (kind == QLatin1String("a stored period of 0.00")) {
            // Stored before the schedule refused such amounts.
            tenancy();
            storedPeriod("0", longAgo);
        } else if (kind == QLatin1String("a stored period of -100.00 from the 16th")) {
            tenancy();
            show();
            enter({{"650", longAgo, first.addDays(14)}});
            storedPeriod("-100", first.addDays(15));
        } else if (kind == QLatin1String("no schedule, a rent of its own of 0.00")) {
            tenancy();
            storedRents("0", "720", false);
        } else if (kind == QLatin1String("no schedule, a rent of its own of -100.00")) {
            tenancy();
            storedRents("-100", "720", false);
        } else if (kind == QLatin1String("no schedule at market rent, the unit's rent 0.00")) {
            tenancy();
            storedRents("0", "0", true);
        } else if (kind == QLatin1String("made past today without a move-out")) {
            tenancy();
            show();
            enter({{"800", longAgo, {}}});
            status(Past);
        } else if (kind == QLatin1String("past with a move-out next month")) {
            tenancy();
            show();
            enter({{"800", longAgo, {}}});
            status(Notice);
            moveOut(next15(first));
            status(Past);
        } else if (kind == QLatin1String("a notice tenancy moved out last month")) {
            tenancy();
            show();
            enter({{"800", longAgo, {}}});
            status(Notice);
            moveOut(first.addDays(-1));
        }
        if (QTest::currentTestFailed())
            return;
        if (screen)
            screen->parentWidget()->close();
        o.f.dialogs().clear();
        const auto scheduleTotal = [&] {
            return dbtest::scalar(c, QStringLiteral("SELECT SUM([Rent]) FROM [UnitRent] WHERE [Tenant_ID] = ?;"), {t.tenantId})
                .toLongLong();
        };
        const qint64 stored = scheduleTotal();

        // The definition.
        tenancyrent::Facts facts;
        QVERIFY(tenancyrent::readFacts(c, t.tenantId, t.unitId, &facts));
        ProratedTable table;
        QVERIFY(table.load(c));
        const tenancyrent::MonthRent owed = tenancyrent::rentForMonth(facts, today.year(), today.month(), today, table);
        QCOMPARE(owed.state == tenancyrent::MonthRent::NoRentInForce ? QStringLiteral("none")
                     : owed.state == tenancyrent::MonthRent::NotOwed ? QString()
                                                                     : owed.amount.toString(2, QLocale::c(), false),
                 expected.month);
        QCOMPARE(tenancyrent::shownRent(facts, today, today, table), money(expected.header));
        const tenancyrent::DayRent inForce = tenancyrent::rentOwedOnDay(facts, today, today, table);
        QCOMPARE(inForce.inForce ? inForce.rent.toString(2, QLocale::c(), false) : QString(), expected.today);
        const tenancyrent::MonthRent coming = tenancyrent::rentForMonth(facts, next.year(), next.month(), today, table);
        QCOMPARE(coming.state == tenancyrent::MonthRent::Owed ? coming.amount.toString(2, QLocale::c(), false) : QString(),
                 expected.next == QLatin1String("unlisted") ? QString() : expected.next);

        // The rent run: the month's line, or the tenancy named and no line.
        const auto runAmount = [&]() -> QString {
            QVector<documents::RentCalcRecord> lines;
            QVector<documents::MissingRent> missing;
            QString failedAt;
            if (!documents::calculateRents(c, today.year(), today.month(), documents::ByTenantNumber, co.defaults, &lines,
                                           &failedAt, nullptr, {}, &missing))
                return QStringLiteral("failed at ") + failedAt;
            if (lines.isEmpty() && missing.size() == 1 && missing[0].tenant.startsWith(TheTenant + QLatin1Char(' ')))
                return QStringLiteral("none");
            if (lines.isEmpty() && missing.isEmpty())
                return QString();
            if (!missing.isEmpty())
                return QStringLiteral("named: ") + missing[0].tenant;
            return lines.size() == 1 ? lines[0].Amount.toString(2, QLocale::c(), false) : QStringLiteral("lines: %1").arg(lines.size());
        };
        QCOMPARE(runAmount(), expected.month);

        // The single rent of the charge screen.
        documents::TenancyInfo info;
        QCOMPARE(documents::lookupTenancy(c, t.tenantId, t.unitId, QString(), &info), documents::Lookup::Found);
        documents::RentProposal single;
        QVERIFY(documents::proposeSingleRent(c, info, today.year(), today.month(), 4, &single));
        // A month not owed proposes nothing.
        QCOMPARE(single.noRentOn.isValid() ? QStringLiteral("none")
                 : single.amount.isZero()  ? QString()
                                           : single.amount.toString(2, QLocale::c(), false),
                 expected.month);

        // The rents-before-accept report, printed from the rent-run screen after its calculation.
        o.f.mainWindow().runCommand(QStringLiteral("mnuFileRents"));
        auto *run = o.openScreen<documents::frmRent>();
        QVERIFY(run);
        run->qvbRefresh_Click();
        QCOMPARE(o.f.dialogs().titles(), expected.month == QLatin1String("none") ? QStringList{QStringLiteral("No Rent In Force")}
                                                                                 : QStringList{});
        o.f.dialogs().clear();
        run->qvbPrint_Click();
        QCOMPARE(reportValues(QStringLiteral("Rent Amount")),
                 expected.month == QLatin1String("none") || expected.month.isEmpty() ? QStringList{}
                                                                                      : QStringList{raw(expected.month)});
        run->parentWidget()->close();

        // The reports, printed once the report library is open.
        const QDir reports(qEnvironmentVariable("TENMORA_SOURCE_DIR") + QStringLiteral("/Reports"));
        QVERIFY(o.selector(3, eRptTenantSOA));
        o.f.dialogs().clear();
        modPrint::Print_PreRentRollReport(reports.filePath(QStringLiteral("Pre Rent Roll.rpt")), t.tenantId, {}, false, false);
        // A tenant in no unit next month leaves the report empty; the last report printed stays
        // in the module, so its values say nothing then.
        if (expected.next == QLatin1String("unlisted")) {
            QCOMPARE(o.f.dialogs().titles(), QStringList{QStringLiteral("Report Error")});
        } else {
            QCOMPARE(o.f.dialogs().titles(), QStringList{});
            QCOMPARE(reportValues(QStringLiteral("Rent")), QStringList{raw(expected.next)});
        }
        o.f.dialogs().clear();
        modPrint::Print_RentDetail(reports.filePath(QStringLiteral("Tenant Rent Details.rpt")), 1, 0, 0, TheTenant, TheTenant, false,
                                   false);
        QCOMPARE(bandValues(QStringLiteral("Rent")), QStringList{raw(expected.month)});
        modPrint::Print_PropDetailWithTenantsReport(reports.filePath(QStringLiteral("Property Units and Tenants.rpt")), 0, false,
                                                    false);
        const QStringList numbers = reportValues(QStringLiteral("Tenant Number"));
        // The report lists the tenancies of each unit as the vacancy readers count them: one still
        // to move in among them, with no rent today; one whose days in the unit have ended not.
        const bool leftOut = kind == QLatin1String("a notice tenancy moved out last month")
                             || kind == QLatin1String("made past today without a move-out");
        QVERIFY2(numbers.contains(TheTenant) != leftOut, qPrintable(numbers.join(QLatin1Char(','))));
        if (!leftOut)
            QCOMPARE(reportValues(QStringLiteral("Rent")).value(numbers.indexOf(TheTenant)), raw(expected.today));
        else
            QVERIFY(expected.today.isEmpty());

        // The tenant screen's header; showing it changes no stored amount.
        show();
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblTentRent"))->text(),
                 tenants::currentRentCaption(money(expected.header)));
        QCOMPARE(scheduleTotal(), stored);
        QCOMPARE(runAmount(), expected.month);
        screen->parentWidget()->close();
    }

    // The rents-before-accept report printed from the rent-run screen after its calculation
    // fills every field of its rows from the month's line: the property's ID among them. Pay
    // Type and Amount Paid stay empty: nothing is paid before the Accept.
    void theRentsBeforeAcceptFillEveryField_data() { TestDatabase::addBackendData(); }
    void theRentsBeforeAcceptFillEveryField()
    {
        QFETCH(QString, backend);
        MonthOffice o(backend);
        QVERIFY2(o.problem().isEmpty(), qPrintable(o.problem()));
        data::Connection &c = o.c();
        RentRunCompany &co = *o.co;
        const RentRunCompany::Tenancy t = co.tenancy(TheTenant, co.raw("800"), QDate(2020, 1, 1));
        QVERIFY(dbtest::insertRow(c, QStringLiteral("UnitRent"),
                                  {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                   {QStringLiteral("Rent"), co.raw("800")},
                                   {QStringLiteral("StartDate"), RentRunCompany::at(QDate(2020, 1, 1))}}));
        const QString propertyName = dbtest::scalar(c, QStringLiteral("SELECT [Name] FROM [Property] WHERE [ID] = ?;"),
                                                    {co.property}).toString().trimmed();

        o.f.mainWindow().runCommand(QStringLiteral("mnuFileRents"));
        auto *run = o.openScreen<documents::frmRent>();
        QVERIFY(run);
        run->qvbRefresh_Click();
        QCOMPARE(o.f.dialogs().titles(), QStringList());
        run->qvbPrint_Click();
        QCOMPARE(o.f.dialogs().titles(), QStringList());
        const auto report = modReport::ModuleReport(modReport::Module::Print);
        QVERIFY(report);
        data::Recordset rows = report->rows();
        QCOMPARE(rows.recordCount(), 1);
        rows.moveFirst();
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const QString number = TheTenant + QLatin1Char('-') + first.toString(QStringLiteral("MMyy"));
        const QList<QPair<QString, QVariant>> expected = {
            {QStringLiteral("Paid Fully"), QVariant(false)},
            {QStringLiteral("Rent Month"),
             QVariant(QLocale::c().monthName(first.month()) + QLatin1Char(' ') + QString::number(first.year()))},
            {QStringLiteral("Rent Date"), QVariant(first)},
            {QStringLiteral("Rent Payment Number"), QVariant(QString())},
            {QStringLiteral("Rent Number"), QVariant(number)},
            {QStringLiteral("Rent Amount"), QVariant(QString::number(co.raw("800")))},
            {QStringLiteral("Pay Date"), QVariant(first.addDays(4))},
            {QStringLiteral("Pay Type"), QVariant()},
            {QStringLiteral("Amount Paid"), QVariant()},
            {QStringLiteral("Printed"), QVariant(0)},
            {QStringLiteral("Tenant Number"), QVariant(TheTenant)},
            {QStringLiteral("Last Name"), QVariant(QStringLiteral("Okafor"))},
            {QStringLiteral("First Name"), QVariant(QStringLiteral("Ada"))},
            {QStringLiteral("Phone Number"), QVariant(QStringLiteral("(519) 555-0101"))},
            {QStringLiteral("Unit Number"), QVariant(QStringLiteral("U-") + TheTenant)},
            {QStringLiteral("Property ID"), QVariant(co.property)},
            {QStringLiteral("Property Name"), QVariant(propertyName)},
            {QStringLiteral("ACCPAC Batch"), QVariant(QString())},
            {QStringLiteral("Payment Type ID"), QVariant(co.cheque)},
            {QStringLiteral("PAP Type ID"), QVariant(co.pap)},
            {QStringLiteral("PDC Type ID"), QVariant(co.pdc)}};
        for (const auto &[field, value] : expected) {
            const data::Field f = rows.field(field);
            const QString shown = f.isNull() ? QStringLiteral("<null>")
                : f.value().typeId() == QMetaType::QDate ? f.toDate().toString(Qt::ISODate)
                                                          : f.value().toString();
            const QString wanted = value.isNull() ? QStringLiteral("<null>")
                : value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                      : value.toString();
            QVERIFY2(shown == wanted, qPrintable(QStringLiteral("%1: %2, not %3").arg(field, shown, wanted)));
        }
        run->parentWidget()->close();
    }
};

TENMORA_TEST(TestRentReaders)
#include "tst_RentReaders.moc"
