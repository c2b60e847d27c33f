/*
 * Checks the program's routines for customers, module versions and fiscal years, which take no
 * session argument and work through the global g_objSession. A test makes a company, puts a new
 * session in the global and signs it on before calling them. Scripted dialogs stand in for message
 * boxes, so a test can count what the user would have seen.
 */
#include "program/rules/modAccpac.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

class TestModAccpac : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test and each data row, also when one has failed. The test
    // without a session relies on it to find the global empty.
    void cleanup()
    {
        g_objSession.reset();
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
        // This row and the next two must be taken as plain customer numbers. If one were read as
        // part of a filter, it could match T-1 and the lookup would wrongly succeed.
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
        // Stored with blanks around the name, while the rows expect it without them.
        QVERIFY(company.addCustomer("T-1", "  Ada Lovelace "));
        g_objSession = std::make_unique<accounting::xapiSession>();
        QVERIFY(Accpac_SignOn(*g_objSession, company.userId(), company.password(), company.companyId()));
        ScriptedDialogs dialogs;
        QCOMPARE(Check_APCustNumber(number), exists);
        QCOMPARE(Return_AccPacName(number), name);
        // An unknown number is an ordinary answer: it must neither show a box nor leave an entry
        // in the error list.
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(g_objSession->errors().count(), 0);
    }

    void moduleVersionMatchesExactly()
    {
        AccountingTestCompany company;
        QVERIFY(company.setup().setArVersion("55A"));
        g_objSession = std::make_unique<accounting::xapiSession>();
        QVERIFY(Accpac_SignOn(*g_objSession, company.userId(), company.password(), company.companyId()));
        // Blanks around the ID are dropped but its case counts, unlike a customer number, where
        // small letters are accepted.
        QCOMPARE(AP_ModuleVersion(" AR "), QStringLiteral("55A"));
        QCOMPARE(AP_ModuleVersion("ar"), QString());
        QCOMPARE(AP_ModuleVersion("XX"), QString());
    }

    void fiscalYearsListUpToNowThenActiveLaterYears()
    {
        AccountingTestCompany company;
        const int year = QDate::currentDate().year();
        // Added as inactive, so it must stay out of the list although it is a later year.
        QVERIFY(company.setup().addFiscalYear(year + 2, false));
        g_objSession = std::make_unique<accounting::xapiSession>();
        QVERIFY(Accpac_SignOn(*g_objSession, company.userId(), company.password(), company.companyId()));
        const QStringList years = Load_FiscalYears(year);
        QCOMPARE(years.first(), QStringLiteral("2000"));
        // The years from 2000 up to this one number year - 2000 + 1, and next year adds one more.
        // For 2026 that is 27 + 1 = 28 entries, ending with 2027.
        QCOMPARE(years.size(), year - 2000 + 2);
        QCOMPARE(years.last(), QString::number(year + 1));
        QCOMPARE(years.count(QString::number(year)), 1);
    }

    // With no session the messenger cannot read an error list, so its own failure box
    // is what the user sees, once per call.
    void withoutASessionEachRoutineShowsOneBox_data()
    {
        QTest::addColumn<int>("routine");
        QTest::newRow("customer check") << 0;
        QTest::newRow("customer name") << 1;
        QTest::newRow("fiscal years") << 2;
        QTest::newRow("module version") << 3;
    }

    void withoutASessionEachRoutineShowsOneBox()
    {
        QFETCH(int, routine);
        ScriptedDialogs dialogs;
        switch (routine) {
        case 0: QVERIFY(!Check_APCustNumber("T-1")); break;
        case 1: QCOMPARE(Return_AccPacName("T-1"), QString()); break;
        case 2: QVERIFY(Load_FiscalYears(2026).isEmpty()); break;
        default: QCOMPARE(AP_ModuleVersion("AR"), QString()); break;
        }
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Tenmora Error"));
        // The text names the messenger's procedure, which tells its own failure box from one
        // raised by the routine called.
        QVERIFY(dialogs.last().text.contains(QStringLiteral("In Procedure: modGeneral.ErrorACCPAC.")));
    }

    void closeIsHarmlessWithoutOrAfterSignOn()
    {
        Accpac_Close(nullptr);
        AccountingTestCompany company;
        accounting::xapiSession session;
        // The failed sign-on comes first to show that the same session can be used for a good one
        // afterwards.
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
