#include "program/rules/modAccpac.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

namespace {

struct Reported
{
    qint32 number = 0;
    QString location;
    int count = 0;
};
Reported s_reported;

void record(accounting::xapiSession *, qint32 number, const QString &, const QString &location)
{
    s_reported.number = number;
    s_reported.location = location;
    ++s_reported.count;
}

}

class TestModAccpac : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        s_reported = {};
        Set_AccpacErrorReporter(record);
    }

    void cleanup()
    {
        g_objSession.reset();
        Set_AccpacErrorReporter(nullptr);
    }

    void customerLookupsReadByKeyOnly_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("name");
        QTest::newRow("as stored") << "T-1" << true << "Ada Lovelace";
        QTest::newRow("small letters and blanks") << " t-1 " << true << "Ada Lovelace";
        QTest::newRow("unknown") << "T-9" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("filter text") << "T-1 OR IDCUST LIKE %" << false << "";
        QTest::newRow("quotes") << "\"T-1\"" << false << "";
        QTest::newRow("wildcard") << "T-%" << false << "";
        QTest::newRow("wider than the field") << "T-1234567890123" << false << "";
    }

    void customerLookupsReadByKeyOnly()
    {
        QFETCH(QString, number);
        QFETCH(bool, exists);
        QFETCH(QString, name);
        AccountingTestCompany company;
        QVERIFY(company.addCustomer("T-1", "  Ada Lovelace "));
        g_objSession = std::make_unique<accounting::xapiSession>();
        QVERIFY(Accpac_SignOn(*g_objSession, company.userId(), company.password(), company.companyId()));
        QCOMPARE(Check_APCustNumber(number), exists);
        QCOMPARE(Return_AccPacName(number), name);
        QCOMPARE(s_reported.count, 0);
        QCOMPARE(g_objSession->errors().count(), 0);
    }

    void moduleVersionMatchesExactly()
    {
        AccountingTestCompany company;
        QVERIFY(company.setup().setArVersion("55A"));
        g_objSession = std::make_unique<accounting::xapiSession>();
        QVERIFY(Accpac_SignOn(*g_objSession, company.userId(), company.password(), company.companyId()));
        QCOMPARE(AP_ModuleVersion(" AR "), QStringLiteral("55A"));
        QCOMPARE(AP_ModuleVersion("ar"), QString());
        QCOMPARE(AP_ModuleVersion("XX"), QString());
    }

    void fiscalYearsListUpToNowThenActiveLaterYears()
    {
        AccountingTestCompany company;
        const int year = QDate::currentDate().year();
        QVERIFY(company.setup().addFiscalYear(year + 2, false));
        g_objSession = std::make_unique<accounting::xapiSession>();
        QVERIFY(Accpac_SignOn(*g_objSession, company.userId(), company.password(), company.companyId()));
        const QStringList years = Load_FiscalYears(year);
        QCOMPARE(years.first(), QStringLiteral("2000"));
        QCOMPARE(years.size(), year - 2000 + 2);
        QCOMPARE(years.last(), QString::number(year + 1));
        QCOMPARE(years.count(QString::number(year)), 1);
    }

    void withoutASessionEachRoutineReportsItsLocation_data()
    {
        QTest::addColumn<int>("routine");
        QTest::addColumn<QString>("location");
        QTest::newRow("customer check") << 0 << "modAccpac.Check_APCustNumber";
        QTest::newRow("customer name") << 1 << "modAccpac.Return_AccPacName";
        QTest::newRow("fiscal years") << 2 << "modAccpac.Load_FiscalYears";
        QTest::newRow("module version") << 3 << "modGeneral.AP_ModuleVersion";
    }

    void withoutASessionEachRoutineReportsItsLocation()
    {
        QFETCH(int, routine);
        QFETCH(QString, location);
        switch (routine) {
        case 0: QVERIFY(!Check_APCustNumber("T-1")); break;
        case 1: QCOMPARE(Return_AccPacName("T-1"), QString()); break;
        case 2: QVERIFY(Load_FiscalYears(2026).isEmpty()); break;
        default: QCOMPARE(AP_ModuleVersion("AR"), QString()); break;
        }
        QCOMPARE(s_reported.count, 1);
        QCOMPARE(s_reported.location, location);
        QCOMPARE(s_reported.number, data::GenericFailure);
    }

    void closeIsHarmlessWithoutOrAfterSignOn()
    {
        Accpac_Close(nullptr);
        AccountingTestCompany company;
        accounting::xapiSession session;
        QVERIFY(!Accpac_SignOn(session, company.userId(), "wrong", company.companyId()));
        QCOMPARE(session.lastError().number, data::GenericFailure);
        QVERIFY(Accpac_SignOn(session, company.userId(), company.password(), company.companyId()));
        Accpac_Close(&session);
        Accpac_Close(&session);
        QVERIFY(!session.isSignedOn());
    }
};

TENMORA_TEST(TestModAccpac)
#include "tst_modAccpac.moc"
