#include "PropFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WorkstationZone.h"

#include "program/household/HouseholdStore.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/printing/PropertyReports.h"

#include <QDateTime>
#include <QtTest>

#include <cstdlib>
#include <optional>

using namespace modReport;

namespace {

using Row = QMap<QString, QString>;

// A zone in which the workstation's clock says 23:30 while the server's day (UTC, as SQLite and
// a session set to UTC give it) is already the next one; in the half hour before midnight UTC,
// where no zone does that, one where it says 00:30 of the day after the server's.
QByteArray zoneAtHalfPastEleven()
{
    const int utcSeconds = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay() / 1000;
    int west = utcSeconds + 30 * 60;
    if (west > 24 * 3600)
        west = utcSeconds - 24 * 3600 - 30 * 60;
    const int whole = std::abs(west);
    return QStringLiteral("WKS%1%2:%3")
        .arg(west < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg((whole % 3600) / 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

}

// The units reports of Maple Court after T002 moved out of 102 (stored Occupied) into 101, and
// T002's household after two members left: the workstation's day decides who holds a unit, what
// a unit shows and who is still in a household, never the server's.
class tst_UnitsLetToday : public QObject
{
    Q_OBJECT

    // T002's tenancy of 102 ended by a move on lastDay, its tenancy of 101 taken up the day after.
    static bool movedOut(PropFixture &f, const QDate &lastDay)
    {
        data::Connection &c = f.database.connection();
        return dbtest::exec(c, QStringLiteral("INSERT INTO [TenantUnit] ([Tenant_ID],[Unit_ID],[Applicant_ID],[Status],[MoveIn],"
                                              "[StartDate],[Rent]) SELECT [Tenant_ID], ?, [Applicant_ID], 0, ?, ?, [Rent] "
                                              "FROM [TenantUnit] WHERE [Unit_ID]=?;"),
                            {f.u101, lastDay.addDays(1), lastDay.addDays(1), f.u102})
               && dbtest::exec(c, QStringLiteral("UPDATE [TenantUnit] SET [Status]=1, [MoveOut]=? WHERE [Unit_ID]=?;"),
                               {lastDay, f.u102})
               && dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID] IN (?, ?);"), {f.u101, f.u102});
    }

    // T002's household: a co-applicant, Jo Lee, and a dependant, Kim Lee, leaving on lastDay.
    static bool membersLeave(PropFixture &f, const QDate &lastDay)
    {
        data::Connection &c = f.database.connection();
        const int applicant = dbtest::scalar(c, QStringLiteral("SELECT [Applicant_ID] FROM [TenantUnit] WHERE [Unit_ID]=?;"),
                                             {f.u102}).toInt();
        for (const auto &[first, dependant] : {std::pair{"Jo", 0}, std::pair{"Kim", 1}}) {
            const int contact = dbtest::insertRow(c, QStringLiteral("Contact"), {{QStringLiteral("LastName"), QStringLiteral("Lee")},
                                                                                {QStringLiteral("FirstName"), QString::fromLatin1(first)}});
            if (!contact
                || !dbtest::insertRow(c, QStringLiteral("CoApplicant"),
                                      {{QStringLiteral("Applicant_ID"), applicant}, {QStringLiteral("Contact_ID"), contact},
                                       {QStringLiteral("Relationship_ID"), 4}, {QStringLiteral("Dependant"), dependant},
                                       {QStringLiteral("MoveOut"), lastDay}}))
                return false;
        }
        return applicant != 0;
    }

    // Vacant Units, then Property Units and Tenants, of Maple Court: each row "unit status" and,
    // for the second, the tenant ("-" for none); then T002's household as its screen lists it.
    static QStringList printed(PropFixture &f)
    {
        QStringList out;
        const QString vacant = f.dumpLayout({"Unit Number", "Unit Status"});
        modPrint::Print_PropertyVacantUnitReport(vacant, f.maple, false, true);
        QStringList lines;
        for (const Row &r : PropFixture::detailRows())
            lines << r["Unit Number"] + QLatin1Char(' ') + r["Unit Status"];
        out << lines.join(QStringLiteral(" | "));
        const QString let = f.dumpLayout({"Unit Number", "Unit Status", "Tenant Number"});
        modPrint::Print_PropDetailWithTenantsReport(let, f.maple, false, true);
        lines.clear();
        for (const Row &r : PropFixture::detailRows())
            lines << r["Unit Number"] + QLatin1Char(' ') + r["Unit Status"] + QLatin1Char(' ')
                         + (r["Tenant Number"].isEmpty() ? QStringLiteral("-") : r["Tenant Number"]);
        out << lines.join(QStringLiteral(" | "));
        data::Connection &c = f.database.connection();
        const int applicant = dbtest::scalar(c, QStringLiteral("SELECT [Applicant_ID] FROM [TenantUnit] WHERE [Unit_ID]=?;"),
                                             {f.u102}).toInt();
        QVector<household::CoApplicantInfo> coApplicants;
        QVector<household::DependantInfo> dependants;
        lines = QStringList{QStringLiteral("household")};
        if (!household::Get_CoAplicantInfo(c, applicant, coApplicants, false)
            || !household::Get_DependantInfo(c, applicant, dependants, false))
            lines << QStringLiteral("not read");
        for (const auto &m : coApplicants)
            lines << m.FirstName.trimmed();
        for (const auto &m : dependants)
            lines << m.FirstName.trimmed();
        out << lines.join(QLatin1Char(' '));
        return out;
    }

private Q_SLOTS:
    void cleanup()
    {
        for (const auto &w : Preview_Windows())
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The day before the move-in 102 is let to T002 and stays off Vacant Units; from the move-in
    // it is free, and every report shows it Vacant though its row still says Occupied. The day
    // is the workstation's: at 23:30 there with the server's day already the next one (or, in
    // the half hour before midnight UTC, at 00:30 with the server a day behind), a tenancy whose
    // last day is the workstation's today still holds its unit, one whose last day was the
    // workstation's yesterday does not.
    void theUnitsReportsFollowTheWorkstationsDay_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("farZone");
        QTest::addColumn<int>("lastDayFromToday");
        QTest::addColumn<QStringList>("expected");
        const QStringList let{QStringLiteral("201 Offered"),
                              QStringLiteral("101 Occupied T002 | 102 Occupied T002 | 201 Offered - | 301 N/A -"),
                              QStringLiteral("household Jo Kim")};
        const QStringList left{QStringLiteral("102 Vacant | 201 Offered"),
                               QStringLiteral("101 Occupied T002 | 102 Vacant - | 201 Offered - | 301 N/A -"),
                               QStringLiteral("household")};
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray n = b.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", n.constData(), name) << b; };
            row("the day before the move-in") << false << 0 << let;
            row("on the move-in") << false << -1 << left;
            row("at 23:30 in a far zone, the last day today") << true << 0 << let;
            row("at 23:30 in a far zone, the last day yesterday") << true << -1 << left;
        }
    }
    void theUnitsReportsFollowTheWorkstationsDay()
    {
        QFETCH(QString, backend);
        QFETCH(bool, farZone);
        QFETCH(int, lastDayFromToday);
        QFETCH(QStringList, expected);
        PropFixture f(backend);
        if (!f.database.isValid())
            QFAIL(qPrintable(f.database.problem()));
        QVERIFY2(f.fill(), qPrintable(dbtest::errorText(f.database.connection())));
        QVERIFY(f.exportAs(6));
        // The server's day is UTC's on both backends.
        if (backend != QLatin1String("sqlite"))
            QVERIFY2(dbtest::exec(f.database.connection(), QStringLiteral("SET TIME ZONE 'UTC';")),
                     qPrintable(dbtest::errorText(f.database.connection())));
        std::optional<WorkstationZone> zone;
        if (farZone) {
            zone.emplace(zoneAtHalfPastEleven());
            QVERIFY2(QDate::currentDate() != QDateTime::currentDateTimeUtc().date(), "the workstation's day is the server's");
        }
        QVERIFY2(movedOut(f, QDate::currentDate().addDays(lastDayFromToday))
                     && membersLeave(f, QDate::currentDate().addDays(lastDayFromToday)),
                 qPrintable(dbtest::errorText(f.database.connection())));
        QCOMPARE(printed(f), expected);
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The Tenant Rent Details list a tenancy that left during the month of the day they are
    // asked with, the workstation's, and not one that left in an earlier month: T002 left 102 on
    // the last day of this month.
    void theRentDetailsTakeTheMonthOfTheDayGiven_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("monthsOn");
        QTest::addColumn<QStringList>("expected");
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray n = b.toLatin1();
            QTest::addRow("%s, this month", n.constData()) << b << 0 << QStringList{QStringLiteral("101"), QStringLiteral("102")};
            QTest::addRow("%s, next month", n.constData()) << b << 1 << QStringList{QStringLiteral("101")};
        }
    }
    void theRentDetailsTakeTheMonthOfTheDayGiven()
    {
        QFETCH(QString, backend);
        QFETCH(int, monthsOn);
        QFETCH(QStringList, expected);
        PropFixture f(backend);
        if (!f.database.isValid())
            QFAIL(qPrintable(f.database.problem()));
        QVERIFY2(f.fill(), qPrintable(dbtest::errorText(f.database.connection())));
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        QVERIFY2(movedOut(f, first.addMonths(1).addDays(-1)), qPrintable(dbtest::errorText(f.database.connection())));
        data::Recordset rows;
        QVERIFY2(dbtest::call(f.database.connection(), QStringLiteral("rptRentDetail"),
                              {dbtest::intArg(QStringLiteral("PID"), 0), dbtest::intArg(QStringLiteral("TenantOpt"), 1),
                               dbtest::textArg(QStringLiteral("FromTenant"), QStringLiteral("T002"), 120),
                               dbtest::textArg(QStringLiteral("ToTenant"), QStringLiteral("T002"), 120),
                               {QStringLiteral("TODAY"), data::DataType::DateTime, first.addMonths(monthsOn)}},
                              &rows),
                 qPrintable(dbtest::errorText(f.database.connection())));
        QStringList units;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            units << rows.field(QStringLiteral("UnitNumber")).toText().trimmed();
        QCOMPARE(units, expected);
    }
};

TENMORA_TEST(tst_UnitsLetToday)
#include "tst_UnitsLetToday.moc"
