/*
 * Runs the ledger code lookups behind configureCodes() against a sample accounting company and
 * checks both what they return and which message boxes they raise. Apart from the last test, which
 * goes without a session, each test builds a LedgerFixture that signs on and publishes its session
 * through the global m_objSession before the first lookup. ScriptedDialogs records the boxes, so
 * the box counts tell a silent refusal from a reported one. Checks are expected to report unknown
 * codes, while description lookups must answer with an empty string and stay quiet.
 */
#include "ConfigureFixture.h"

#include "configure/AccountingLookups.h"
#include "platform/accounting/xapiSession.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

namespace {

// The sample ledger, signed on and handed to the library as Show_Defaults would.
struct LedgerFixture
{
    TestEnvironment environment;
    ScriptedDialogs dialogs;
    AccountingTestCompany company;
    // Declared after company so that it is destroyed first; the session comes from that company's
    // signOn().
    std::unique_ptr<accounting::xapiSession> session;

    LedgerFixture()
    {
        session = company.signOn();
        // The global holds a bare pointer; ownership stays with the fixture.
        m_objSession = session.get();
    }
    // A destructor body runs before the members are destroyed, so the global is already null when
    // the session is freed.
    ~LedgerFixture() { m_objSession = nullptr; }
};

using Check = bool (AccountingCodes::*)(const QString &);

// Turns the "check" column into a member function pointer, because the table rows carry only text.
// "vendTerms" has no line of its own and reaches the final return, as any unmatched name does, so
// a new check needs a line here before rows can use it.
Check checkNamed(const QString &name)
{
    if (name == QLatin1String("group")) return &AccountingCodes::Check_GroupCode;
    if (name == QLatin1String("accountSet")) return &AccountingCodes::Check_AccountSet;
    if (name == QLatin1String("terms")) return &AccountingCodes::Check_TermsCode;
    if (name == QLatin1String("vendGroup")) return &AccountingCodes::Check_VendGroupCode;
    if (name == QLatin1String("vendAccountSet")) return &AccountingCodes::Check_VendAccountSet;
    return &AccountingCodes::Check_VendTermsCode;
}

}

class TestAccountingLookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty firstLine means that no box is expected. Paired with valid = false it describes a
    // silent refusal, as in the blank group row.
    void codeChecks_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("firstLine");
        const QString group = QStringLiteral("The Group Code that was entered is not a valid");
        const QString set = QStringLiteral("The Account Set that was entered is not a valid");
        const QString terms = QStringLiteral("The Terms Code that was entered is not a valid");
        QTest::newRow("group") << "group" << "RES" << true << "";
        // Blanks around a code are ignored: "  RES " must be found as RES.
        QTest::newRow("group typed with blanks around") << "group" << "  RES " << true << "";
        QTest::newRow("group unknown") << "group" << "NOPE" << false << group;
        // RES itself exists, so this row fails if the typed text is ever read as part of a filter
        // expression instead of as one code.
        QTest::newRow("group with an operator") << "group" << "RES OR 1=1" << false << group;
        // Begins with the valid code RES; a match on a shortened code would wrongly accept it.
        QTest::newRow("group longer than its field") << "group" << "RESIDENTIAL" << false << group;
        QTest::newRow("blank group: no box") << "group" << "   " << false << "";
        QTest::newRow("account set") << "accountSet" << "TENANT" << true << "";
        QTest::newRow("account set unknown") << "accountSet" << "OWNERS" << false << set;
        QTest::newRow("terms") << "terms" << "NET30" << true << "";
        // The quotes count as part of the code, so this is refused although NET30 alone passes.
        QTest::newRow("terms quoted") << "terms" << "\"NET30\"" << false << terms;
        QTest::newRow("vendor group") << "vendGroup" << "TRADE" << true << "";
        // RES is a customer group, so refusing it here shows that the vendor check searches its
        // own list. The box wording is shared with the customer check.
        QTest::newRow("vendor group unknown, same box") << "vendGroup" << "RES" << false << group;
        QTest::newRow("vendor account set") << "vendAccountSet" << "TRADE" << true << "";
        // DUE is the terms code that customer group RES defaults to, yet it is no vendor terms
        // code.
        QTest::newRow("vendor terms unknown, same box") << "vendTerms" << "DUE" << false << terms;
    }

    void codeChecks()
    {
        QFETCH(QString, check);
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QFETCH(QString, firstLine);
        LedgerFixture f;
        // Stops here with the company's own error when sign-on failed; otherwise every row would
        // fail later for a less obvious reason.
        QVERIFY2(f.session, qPrintable(f.company.error()));
        AccountingCodes codes = configureCodes();
        QCOMPARE((codes.*checkNamed(check))(code), valid);
        QCOMPARE(f.dialogs.count(), firstLine.isEmpty() ? 0 : 1);
        if (!firstLine.isEmpty()) {
            QCOMPARE(f.dialogs.last().title, QStringLiteral("Invalid Entry"));
            // Only the text before the first line break is compared; the next line checks how the
            // message ends.
            QCOMPARE(f.dialogs.last().text.section(QStringLiteral("\r\n"), 0, 0), firstLine);
            QVERIFY(f.dialogs.last().text.endsWith(QStringLiteral("or use the finder.")));
        }
    }

    // Covers the same kinds of bad input as the checks, but here an unknown code, a blank
    // authority or an operator gives an empty string. The single count at the end covers all the
    // calls.
    void descriptionsNeverShowABox()
    {
        LedgerFixture f;
        QCOMPARE(configureCodes().Return_GroupCodeDesc(QStringLiteral(" RES ")), QStringLiteral("Residential tenants"));
        QCOMPARE(configureCodes().Return_CustAccountSetDesc(QStringLiteral("TENANT")), QStringLiteral("Tenants"));
        QCOMPARE(configureCodes().Return_TermsCodeDesc(QStringLiteral("NET30")), QStringLiteral("Net 30 days"));
        QCOMPARE(configureCodes().Return_VendTermsCodeDesc(QStringLiteral("NET30")), QStringLiteral("Net 30 days"));
        QCOMPARE(configureCodes().Return_VendGroupCodeDesc(QStringLiteral("TRADE")), QStringLiteral("Trade suppliers"));
        QCOMPARE(configureCodes().Return_VendAccountSetDesc(QStringLiteral("TRADE")), QStringLiteral("Trade payables"));
        QCOMPARE(configureCodes().Return_TaxGroupDesc(QStringLiteral("RESIDENT")), QStringLiteral("Residential rents"));
        QCOMPARE(configureCodes().Return_BankCodeDesc(QStringLiteral("OPER")), QStringLiteral("Operating Account"));
        QCOMPARE(configureCodes().Return_TaxClassDesc(QStringLiteral("HST"), 1, 1, QStringLiteral("2")), QStringLiteral("Exempt"));
        QCOMPARE(configureCodes().Return_TaxClassDesc(QString(), 1, 1, QStringLiteral("2")), QString());
        QCOMPARE(configureCodes().Return_GroupCodeDesc(QStringLiteral("NOPE")), QString());
        QCOMPARE(configureCodes().Return_TermsCodeDesc(QStringLiteral("NET30 OR X")), QString());
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The last argument tells whether the account set is a vendor one. TRADE passes with true and
    // fails with false, because it is not a customer set. USDSET exists but is in another
    // currency, and NOSUCH does not exist; both are refused as well, which makes three boxes.
    void taxGroupMustHaveTheAccountSetsCurrency()
    {
        LedgerFixture f;
        QVERIFY(f.company.setup().addAccountSet(QStringLiteral("USDSET"), QStringLiteral("US tenants"),
                                                QStringLiteral("USD"), QStringLiteral("1200-100")));
        QVERIFY(configureCodes().Check_TaxGroup(QStringLiteral("RESIDENT"), QStringLiteral("TENANT"), false));
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(!configureCodes().Check_TaxGroup(QStringLiteral("RESIDENT"), QStringLiteral("USDSET"), false));
        QVERIFY(!configureCodes().Check_TaxGroup(QStringLiteral("RESIDENT"), QStringLiteral("NOSUCH"), false));
        QVERIFY(configureCodes().Check_TaxGroup(QStringLiteral("RESIDENT"), QStringLiteral("TRADE"), true));
        QVERIFY(!configureCodes().Check_TaxGroup(QStringLiteral("RESIDENT"), QStringLiteral("TRADE"), false));
        QCOMPARE(f.dialogs.count(), 3);
        QCOMPARE(f.dialogs.last().text.section(QStringLiteral("\r\n"), 1, 1),
                 QStringLiteral("Accounting Tax Group for the current Account Set. Please"));
        // A blank tax group is refused without a box, so the count stays at 3.
        QVERIFY(!configureCodes().Check_TaxGroup(QStringLiteral("  "), QStringLiteral("TENANT"), false));
        QCOMPARE(f.dialogs.count(), 3);
    }

    // The caption is an output: a valid code writes the description with one leading blank, and an
    // unknown code empties it, so that no earlier bank name stays on display.
    void bankCheckWritesTheCaption()
    {
        LedgerFixture f;
        QString caption = QStringLiteral("old");
        QVERIFY(configureCodes().Check_BankCode(QStringLiteral(" OPER "), caption));
        QCOMPARE(caption, QStringLiteral(" Operating Account"));
        QVERIFY(!configureCodes().Check_BankCode(QStringLiteral("SAVE"), caption));
        QCOMPARE(caption, QString());
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("The Bank Code that was entered is not a valid")));
    }

    void taxClassCheck()
    {
        LedgerFixture f;
        QVERIFY(configureCodes().Check_TaxClass(QStringLiteral("HST"), 1, 1, QStringLiteral("1")));
        QVERIFY(!configureCodes().Check_TaxClass(QStringLiteral("HST"), 1, 1, QStringLiteral("7")));
        QVERIFY(!configureCodes().Check_TaxClass(QStringLiteral("HST"), 1, 1, QStringLiteral("1 OR 1")));
        QCOMPARE(f.dialogs.count(), 2);
        // Without an authority the check refuses silently, whereas the two bad classes above
        // raised one box each.
        QVERIFY(!configureCodes().Check_TaxClass(QString(), 1, 1, QStringLiteral("1")));
        QCOMPARE(f.dialogs.count(), 2);
    }

    // The count is the position of the last filled slot, not the number of authorities. HST, PST,
    // a gap and GST give 4, although only three are present, so a loop over the count must expect
    // empty entries.
    void authoritiesCountToTheLastSlotPresent()
    {
        LedgerFixture f;
        QVERIFY(f.company.setup().addTaxAuthority(QStringLiteral("PST"), QStringLiteral("Provincial")));
        QVERIFY(f.company.setup().addTaxAuthority(QStringLiteral("GST"), QStringLiteral("Federal")));
        QVERIFY2(f.company.setup().addTaxGroup(QStringLiteral("GAPPED"), QStringLiteral("Gapped"), QStringLiteral("CAD"),
                                               {"HST", "PST", "", "GST"}, {true, false, false, true}),
                 qPrintable(f.company.setup().error()));
        TaxAuthorities entries;
        // Leftovers placed in the gap and beyond the count; a successful call must clear both.
        entries[2].Authority = QStringLiteral("stale");
        entries[4].Taxable = true;
        int count = -1;
        configureCodes().Get_TaxAuthorities(QStringLiteral("GAPPED"), entries, count);
        QCOMPARE(count, 4);
        QCOMPARE(entries[0].Authority, QStringLiteral("HST"));
        QVERIFY(entries[0].Taxable);
        QCOMPARE(entries[1].Authority, QStringLiteral("PST"));
        QVERIFY(!entries[1].Taxable);
        QCOMPARE(entries[2].Authority, QString());
        QCOMPARE(entries[3].Authority, QStringLiteral("GST"));
        QVERIFY(!entries[4].Taxable);

        // An unknown group sets the count to 0 but leaves the entries untouched, so callers must
        // go by the count and not by the entries.
        entries[0].Authority = QStringLiteral("kept");
        configureCodes().Get_TaxAuthorities(QStringLiteral("NOGROUP"), entries, count);
        QCOMPARE(count, 0);
        QCOMPARE(entries[0].Authority, QStringLiteral("kept"));
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The second argument selects vendor groups and the third selects terms instead of the account
    // set: RES gives TENANT, then DUE. The "x" must not come back, even for a blank group.
    void groupDefaults()
    {
        LedgerFixture f;
        QCOMPARE(configureCodes().Return_GroupDefault(QStringLiteral("RES"), false, false, QStringLiteral("x")), QStringLiteral("TENANT"));
        QCOMPARE(configureCodes().Return_GroupDefault(QStringLiteral("RES"), false, true, QStringLiteral("x")), QStringLiteral("DUE"));
        QCOMPARE(configureCodes().Return_GroupDefault(QStringLiteral("TRADE"), true, true, QStringLiteral("x")), QStringLiteral("NET30"));
        QCOMPARE(configureCodes().Return_GroupDefault(QStringLiteral(""), true, true, QStringLiteral("x")), QString());
    }

    // ConfigureFixture leaves m_objSession null. The check must then return false and report
    // through the general box, under the procedure name modGeneral.Check_GroupCode.
    void withoutASessionTheGeneralBoxReports()
    {
        ConfigureFixture f;
        QVERIFY(!configureCodes().Check_GroupCode(QStringLiteral("RES")));
        QCOMPARE(f.dialogs.titles(), QStringList{"Configuration Error"});
        QVERIFY(f.dialogs.shown().first().text.contains(QStringLiteral("modGeneral.Check_GroupCode")));
    }
};

TENMORA_TEST(TestAccountingLookups)
#include "tst_AccountingLookups.moc"
