#include "tests/scenario/MonthOffice.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/report/ReportValues.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "common/TenantRent.h"
#include "program/documents/ChargeRules.h"
#include "program/documents/RentRun.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/frmTenant.h"
#include "report/core/pmrWhichReport.h"
#include "report/printing/RentReports.h"

#include <QDir>
#include <QLabel>
#include <QTest>

namespace {

// What a case leaves: this month's rent ("none" when a day owed has no rent in force), the
// rent the tenant screen's header shows today and the coming month's rent.
struct Expected
{
    QString month;
    QString header;
    QString next;
};

Currency money(const QString &text)
{
    return *Currency::fromPlainString(text);
}

// A month of n days pays (n - d + 1) / n from a move-in on day d.
QString fromDay(int monthly, const QDate &day)
{
    const int n = day.daysInMonth();
    return QString::number(qRound(double(monthly) * (n - day.day() + 1) / n)) + QStringLiteral(".00");
}

}

Q_DECLARE_METATYPE(Expected)

class TestRentReaders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One table of cases through the definition and through every reader: the rent run, the
    // charge screen's single rent, the tenant screen's header and the Pre Rent Roll agree.
    void everyReaderGivesTheDefinitionsRent_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Expected>("expected");
        const QDate today = QDate::currentDate();
        for (const QString &b : TestDatabase::backends()) {
            const auto row = [&](const char *kind) -> QTestData & {
                return QTest::addRow("%s, %s", qPrintable(b), kind) << b << QString::fromLatin1(kind);
            };
            row("schedule changed this month") << Expected{"650.00", "650.00", "650.00"};
            row("a gap") << Expected{"none", "0.00", "700.00"};
            row("a period starting next month") << Expected{"600.00", "600.00", "900.00"};
            row("market rent raised without opening a screen") << Expected{"1000.00", "1000.00", "1000.00"};
            row("notice withdrawn") << Expected{"650.00", "650.00", "650.00"};
            row("corrected move-in") << Expected{fromDay(800, today.addDays(1 - today.day() + 19)), "800.00", "800.00"};
            row("early current") << Expected{fromDay(800, today), "800.00", "800.00"};
            row("move-back") << Expected{fromDay(650, today), "650.00", "650.00"};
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
        // The company's table: a move-in on day d of n pays (n - d + 1) / n.
        for (int n = 28; n <= 31; ++n)
            QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [ProratedRent] SET [In%1Days] = (%2 - [ID]) / %1.0, "
                                                   "[Out%1Days] = [ID] / %1.0;").arg(n).arg(n + 1)));
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const QDate next = first.addMonths(1);
        const QDate longAgo(2020, 1, 1);
        const auto t = co.tenancy(QStringLiteral("T7"), co.raw("800"), longAgo);
        const auto period = [&](const char *rent, const QDate &start, const QDate &end) {
            QVERIFY(dbtest::insertRow(c, QStringLiteral("UnitRent"),
                                      {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                       {QStringLiteral("Rent"), co.raw(rent)}, {QStringLiteral("StartDate"), RentRunCompany::at(start)},
                                       {QStringLiteral("EndDate"), RentRunCompany::at(end)}}));
        };
        const auto set = [&](const QString &sql, const QVariantList &values) { QVERIFY(dbtest::exec(c, sql, values)); };
        const auto becomeCurrent = [&](bool market) {
            // What the status list's Current does on Yes: the move-in is today (a withdrawn notice
            // keeps its own), the schedule goes on.
            if (kind != QLatin1String("notice withdrawn"))
                set(QStringLiteral("UPDATE [TenantUnit] SET [MoveIn] = ? WHERE [Tenant_ID] = ?;"), {RentRunCompany::at(today), t.tenantId});
            set(QStringLiteral("UPDATE [TenantUnit] SET [Status] = 0, [MoveOut] = NULL WHERE [Tenant_ID] = ?;"), {t.tenantId});
            tenants::TenantInfo info;
            info.Tenant_ID = t.tenantId;
            info.Unit_ID = t.unitId;
            info.IsMarketRent = market ? 1 : 0;
            info.Rent = money(QStringLiteral("800"));
            ProratedTable table;
            QVERIFY(table.load(c));
            tenants::TransitionResult result;
            QVERIFY2(tenants::applyStatusChange(c, info, tenants::StatusAction::ToCurrent, QStringLiteral("clerk"), table, today,
                                                &result),
                     qPrintable(dbtest::errorText(c)));
        };

        if (kind == QLatin1String("schedule changed this month")) {
            period("500", longAgo, first.addDays(-1));
            period("650", first, QDate());
        } else if (kind == QLatin1String("a gap")) {
            period("500", longAgo, first.addDays(-1));
            period("700", next, QDate());
        } else if (kind == QLatin1String("a period starting next month")) {
            period("600", longAgo, next.addDays(-1));
            period("900", next, QDate());
        } else if (kind == QLatin1String("market rent raised without opening a screen")) {
            set(QStringLiteral("UPDATE [TenantUnit] SET [IsMarketRent] = 1 WHERE [Tenant_ID] = ?;"), {t.tenantId});
            period("950", longAgo, QDate());
            set(QStringLiteral("UPDATE [Unit] SET [Rent] = ? WHERE [ID] = ?;"), {co.raw("1000"), t.unitId});
        } else if (kind == QLatin1String("notice withdrawn")) {
            period("500", longAgo, QDate(2022, 12, 31));
            period("650", QDate(2023, 1, 1), QDate());
            set(QStringLiteral("UPDATE [TenantUnit] SET [Status] = 2 WHERE [Tenant_ID] = ?;"), {t.tenantId});
            becomeCurrent(false);
        } else if (kind == QLatin1String("corrected move-in")) {
            // Accepted from the 10th of this month, the move-in corrected to the 20th.
            period("800", first.addDays(9), QDate());
            set(QStringLiteral("UPDATE [TenantUnit] SET [StartDate] = ?, [MoveIn] = ? WHERE [Tenant_ID] = ?;"),
                {RentRunCompany::at(first.addDays(9)), RentRunCompany::at(first.addDays(19)), t.tenantId});
        } else if (kind == QLatin1String("early current")) {
            // Accepted for the 15th of next month: a prorated first month, 800 from the month after.
            const QDate start = next.addDays(14);
            period("400", start, next.addMonths(1).addDays(-1));
            period("800", next.addMonths(1), QDate());
            set(QStringLiteral("UPDATE [TenantUnit] SET [Status] = 3, [StartDate] = ?, [MoveIn] = ? WHERE [Tenant_ID] = ?;"),
                {RentRunCompany::at(start), RentRunCompany::at(start), t.tenantId});
            becomeCurrent(false);
        } else if (kind == QLatin1String("move-back")) {
            period("500", longAgo, QDate(2022, 12, 31));
            period("650", QDate(2023, 1, 1), first.addDays(-1));
            set(QStringLiteral("UPDATE [TenantUnit] SET [Status] = 1, [MoveOut] = ? WHERE [Tenant_ID] = ?;"),
                {RentRunCompany::at(first.addDays(-1)), t.tenantId});
            becomeCurrent(false);
        }
        if (QTest::currentTestFailed())
            return;
        const auto storedRents = [&] {
            return dbtest::scalar(c, QStringLiteral("SELECT SUM([Rent]) FROM [UnitRent] WHERE [Tenant_ID] = ?;"), {t.tenantId})
                .toLongLong();
        };
        const qint64 stored = storedRents();

        // The definition.
        tenancyrent::Facts facts;
        QVERIFY(tenancyrent::readFacts(c, t.tenantId, t.unitId, &facts));
        ProratedTable table;
        QVERIFY(table.load(c));
        const tenancyrent::MonthRent owed = tenancyrent::rentForMonth(facts, today.year(), today.month(), today, table);
        if (expected.month == QLatin1String("none"))
            QCOMPARE(owed.state, tenancyrent::MonthRent::NoRentInForce);
        else
            QCOMPARE(owed.amount, money(expected.month));
        QCOMPARE(tenancyrent::rentOnDay(facts, today, today, table).rent, money(expected.header));
        QCOMPARE(tenancyrent::rentForMonth(facts, next.year(), next.month(), today, table).amount, money(expected.next));

        // The rent run, before the screen is opened and after.
        const auto runAmount = [&]() -> QString {
            QVector<documents::RentCalcRecord> lines;
            QVector<documents::MissingRent> missing;
            QString failedAt;
            if (!documents::calculateRents(c, today.year(), today.month(), documents::ByTenantNumber, co.defaults, &lines,
                                           &failedAt, nullptr, {}, &missing))
                return QStringLiteral("failed at ") + failedAt;
            if (!missing.isEmpty() && lines.isEmpty())
                return QStringLiteral("none");
            return lines.size() == 1 ? lines[0].Amount.toString(2, QLocale::c(), false) : QStringLiteral("lines: %1").arg(lines.size());
        };
        QCOMPARE(runAmount(), expected.month);

        // The single rent of the charge screen.
        documents::TenancyInfo info;
        QCOMPARE(documents::lookupTenancy(c, t.tenantId, t.unitId, QString(), &info), documents::Lookup::Found);
        documents::RentProposal single;
        QVERIFY(documents::proposeSingleRent(c, info, today.year(), today.month(), 4, &single));
        QCOMPARE(single.noRentOn.isValid() ? QStringLiteral("none") : single.amount.toString(2, QLocale::c(), false), expected.month);

        // The Pre Rent Roll: the coming month's rent, printed once the report library is open.
        QVERIFY(o.selector(3, eRptTenantSOA));
        modPrint::Print_PreRentRollReport(QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR") + QStringLiteral("/Reports")).filePath(QStringLiteral("Pre Rent Roll.rpt")),
                                          t.tenantId, {}, false, false);
        QCOMPARE(reportValues(QStringLiteral("Rent")), QStringList{QString::number(money(expected.next).raw())});

        // The tenant screen's header; showing it changes no stored amount.
        tenants::frmTenant *screen = tenants::Show_TenantScreen();
        QVERIFY(screen);
        screen->Get_TenantInfo(t.tenantId, t.unitId);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblTentRent"))->text(),
                 tenants::currentRentCaption(money(expected.header)));
        QCOMPARE(storedRents(), stored);
        QCOMPARE(runAmount(), expected.month);
        screen->parentWidget()->close();
    }
};

TENMORA_TEST(TestRentReaders)
#include "tst_RentReaders.moc"
