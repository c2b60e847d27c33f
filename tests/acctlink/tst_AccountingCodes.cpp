/*
 * Checks how accounting codes typed by a user are looked up in the sample company: codes that
 * exist, unknown ones, blank ones and text that carries query operators. A table of rows goes
 * through checkAndDescribe, which asks for the verdict and then the description, and codeChecks
 * compares both with the expected box text. The other tests cover what one verdict can't show,
 * such as captions written back, currencies, authority slots and group defaults. Tests that need
 * the ledger build AcctLinkCompany before they call ProgramCodes, because the lookups go through
 * the signed-on global session. One test drops that session on purpose.
 */
#include "program/rules/modAccpac.h"
#include "tests/acctlink/AcctLinkFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

namespace {

// The two answers are kept apart because they can differ: a code may be refused and still have a
// description.
struct Outcome
{
    bool found = false;
    QString description;
};

// One code kind through its check and its description routine.
Outcome checkAndDescribe(AccountingCodes &codes, const QString &kind, const QString &code)
{
    // A kind that matches no branch comes back as not found with an empty description, so a
    // misspelt kind in a data row fails only if that row expects something else.
    Outcome o;
    if (kind == "group") {
        o.found = codes.Check_GroupCode(code);
        // The description is asked for even after a refusal, so the rows also pin what it returns
        // for bad codes.
        o.description = codes.Return_GroupCodeDesc(code);
    } else if (kind == "account set") {
        o.found = codes.Check_AccountSet(code);
        o.description = codes.Return_CustAccountSetDesc(code);
    } else if (kind == "terms") {
        o.found = codes.Check_TermsCode(code);
        o.description = codes.Return_TermsCodeDesc(code);
    } else if (kind == "vendor group") {
        o.found = codes.Check_VendGroupCode(code);
        o.description = codes.Return_VendGroupCodeDesc(code);
    } else if (kind == "tax class") {
        // The authority is fixed at HST, so a class has to exist under HST to pass. Class 2 does
        // and class 3 does not.
        o.found = codes.Check_TaxClass("HST", 1, 1, code);
        o.description = codes.Return_TaxClassDesc("HST", 1, 1, code);
    } else if (kind == "tax group") {
        // The verdict depends on the account set TENANT as well as on the code, because the
        // currencies of the two must match. The description takes only the code.
        o.found = codes.Check_TaxGroup(code, "TENANT", false);
        o.description = codes.Return_TaxGroupDesc(code);
    }
    return o;
}

}

class TestAccountingCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void codeChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("description");
        // Holds the exact text of the expected box; an empty string means that no box may appear.
        QTest::addColumn<QString>("box");
        // The texts are compared whole, including the \r\n breaks, so a change in wording or
        // wrapping in the program fails these rows.
        const QString group = "The Group Code that was entered is not a valid\r\nAccounting Group Code. Please re-enter "
                              "the Group Code\r\nor use the finder.";
        const QString set = "The Account Set that was entered is not a valid\r\nAccounting Account Set. Please "
                            "re-enter the Account Set\r\nor use the finder.";
        const QString terms = "The Terms Code that was entered is not a valid\r\nAccounting Terms Code. Please "
                              "re-enter the Terms Code\r\nor use the finder.";
        const QString taxClass = "The Tax Class that was entered is not a valid\r\nAccounting Tax Class. Please "
                                 "re-enter the Tax Class\r\nor use the finder.";
        const QString taxGroup = "The Tax Group that was entered is not a valid\r\nAccounting Tax Group for the current "
                                 "Account Set. Please\r\nre-enter the Tax Group or use the finder.";
        // Blanks around a code are ignored, and the next row shows that small letters match too.
        QTest::newRow("group good") << "group" << " RES " << true << "Residential tenants" << "";
        QTest::newRow("group small letters") << "group" << "res" << true << "Residential tenants" << "";
        QTest::newRow("group unknown") << "group" << "XYZ" << false << "" << group;
        // A blank code is not found but raises no box, unlike an unknown one.
        QTest::newRow("group blank") << "group" << "  " << false << "" << "";
        // Operators, quotes and wildcards must be taken as part of the code. If they reached the
        // lookup as syntax, this row or the wildcard R% could match RES.
        QTest::newRow("group operator") << "group" << "RES OR IDGRP = X" << false << "" << group;
        QTest::newRow("group quotes") << "group" << "'RES'" << false << "" << group;
        QTest::newRow("group wildcard") << "group" << "R%" << false << "" << group;
        QTest::newRow("account set good") << "account set" << "TENANT" << true << "Tenants" << "";
        QTest::newRow("account set unknown") << "account set" << "NOSET" << false << "" << set;
        QTest::newRow("account set hostile") << "account set" << "TENANT\" OR \"1" << false << "" << set;
        QTest::newRow("terms good") << "terms" << "NET30" << true << "Net 30 days" << "";
        QTest::newRow("terms unknown") << "terms" << "NET99" << false << "" << terms;
        // The text begins with the valid code NET30, so a lookup that cut it short could accept
        // it. It has to be refused as a whole.
        QTest::newRow("terms too wide") << "terms" << "NET30NET30" << false << "" << terms;
        QTest::newRow("vendor group good") << "vendor group" << "TRADE" << true << "Trade suppliers" << "";
        // RES is a good code for the other group kind, which shows that the two kinds are looked
        // up separately although they share one box text.
        QTest::newRow("vendor group unknown") << "vendor group" << "RES" << false << "" << group;
        QTest::newRow("tax class good") << "tax class" << "2" << true << "Exempt" << "";
        QTest::newRow("tax class of another authority") << "tax class" << "3" << false << "" << taxClass;
        QTest::newRow("tax class not a number") << "tax class" << "1 OR 1" << false << "" << taxClass;
        QTest::newRow("tax class blank") << "tax class" << "" << false << "" << "";
        QTest::newRow("tax group good") << "tax group" << "RESIDENT" << true << "Residential rents" << "";
        // The one row with a refusal and a description together: USGRP exists, but its currency is
        // not that of TENANT.
        QTest::newRow("tax group other currency") << "tax group" << "USGRP" << false << "US group" << taxGroup;
        QTest::newRow("tax group unknown") << "tax group" << "NOGROUP" << false << "" << taxGroup;
        QTest::newRow("tax group hostile") << "tax group" << "RESIDENT AND SRCCURN = USD" << false << "" << taxGroup;
        QTest::newRow("tax group blank") << "tax group" << "" << false << "" << "";
    }

    void codeChecks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(bool, found);
        QFETCH(QString, description);
        QFETCH(QString, box);
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        // Has to exist before the checks run, so that their boxes are counted here.
        ScriptedDialogs dialogs;
        AccountingCodes codes = ProgramCodes();
        const Outcome outcome = checkAndDescribe(codes, kind, code);
        QCOMPARE(outcome.found, found);
        QCOMPARE(outcome.description, description);
        if (box.isEmpty()) {
            QCOMPARE(dialogs.count(), 0);
        } else {
            // Exactly one box for both calls: the check raises it and the description routine must
            // add none.
            QCOMPARE(dialogs.count(), 1);
            QCOMPARE(dialogs.last().title, QStringLiteral("Invalid Entry"));
            QCOMPARE(dialogs.last().text, box);
        }
        // A refused code must leave nothing behind in the session's error list.
        QCOMPARE(g_objSession->errors().count(), 0);
    }

    void bankCodeCaptionAndBlank()
    {
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        ScriptedDialogs dialogs;
        AccountingCodes codes = ProgramCodes();
        QString caption = "old";
        // The caption is passed in and overwritten. The code is trimmed and matched without regard
        // to case, and the description comes back with a blank in front.
        QVERIFY(codes.Check_BankCode(" oper ", caption));
        QCOMPARE(caption, QStringLiteral(" Operating Account"));
        QCOMPARE(dialogs.count(), 0);
        // A blank bank code is looked up like any other, and not found.
        QVERIFY(!codes.Check_BankCode("", caption));
        // A failed check empties the caption, so the old description can't stay beside a bad code.
        QCOMPARE(caption, QString());
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(codes.Return_BankCodeDesc(""), QString());
    }

    void taxGroupFitsOnlyItsAccountSetCurrency()
    {
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        ScriptedDialogs dialogs;
        AccountingCodes codes = ProgramCodes();
        // The reverse of the table row: USGRP is refused with TENANT but fits USTEN, whose
        // currency is USD.
        QVERIFY(codes.Check_TaxGroup("USGRP", "USTEN", false));
        QVERIFY(!codes.Check_TaxGroup("RESIDENT", "USTEN", false));
        // An unknown account set gives no currency to match, so even a good tax group is refused.
        // With the line above, this makes the two boxes counted below.
        QVERIFY(!codes.Check_TaxGroup("RESIDENT", "NOSET", false));
        QVERIFY(codes.Check_TaxGroup("RESIDENT", "TRADE", true));
        QCOMPARE(dialogs.count(), 2);
        QCOMPARE(codes.Check_CustCurrencyCode("USTEN"), QStringLiteral("USD"));
        QCOMPARE(codes.Check_VendCurrencyCode("TRADE"), QStringLiteral("CAD"));
        // Operator text finds no account set, so the currency is empty and not that of TENANT.
        QCOMPARE(codes.Check_CustCurrencyCode("TENANT OR 1"), QString());
    }

    void taxAuthoritiesCountTheLastSlot()
    {
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        AccountingCodes codes = ProgramCodes();
        TaxAuthorities entries;
        // Old values in the slot that SPLIT leaves unused, to prove that a successful call clears
        // the gaps too.
        entries[1].Authority = "STALE";
        entries[1].Taxable = true;
        int count = -1;
        codes.Get_TaxAuthorities(" split ", entries, count);
        // The count is the position of the last used slot and not the number of authorities: HST
        // in slot 1, nothing in slot 2 and PST in slot 3 give 3. A loop up to the count must
        // therefore expect blank entries.
        QCOMPARE(count, 3);
        QCOMPARE(entries[0].Authority, QStringLiteral("HST"));
        QVERIFY(entries[0].Taxable);
        QCOMPARE(entries[1].Authority, QString());
        QVERIFY(!entries[1].Taxable);
        QCOMPARE(entries[2].Authority, QStringLiteral("PST"));
        QCOMPARE(entries[3].Authority, QString());

        // An unknown, empty or hostile group gives 0 and leaves the entries as they were.
        for (const QString &group : {QStringLiteral("NOGROUP"), QString(), QStringLiteral("SPLIT OR 1")}) {
            // Set to a value no call here returns, so the 0 below must have been written by this
            // pass.
            count = 7;
            codes.Get_TaxAuthorities(group, entries, count);
            QCOMPARE(count, 0);
            // PST from the earlier call is still there, so a caller has to go by the count and not
            // by what the entries hold.
            QCOMPARE(entries[2].Authority, QStringLiteral("PST"));
        }
    }

    void groupDefaults()
    {
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        AccountingCodes codes = ProgramCodes();
        QCOMPARE(codes.Return_GroupDefault("RES", false, false, "Fetch_AccountSetDefault"), QStringLiteral("TENANT"));
        // RES leads to the terms DUE and not to NET30. An unknown group gives an empty string.
        QCOMPARE(codes.Return_GroupDefault("RES", false, true, "Fetch_TermsCodeDefault"), QStringLiteral("DUE"));
        QCOMPARE(codes.Return_GroupDefault("NOPE", false, true, "Fetch_TermsCodeDefault"), QString());
    }

    void withoutSessionTheFailureIsReportedAndNothingPasses()
    {
        ScriptedDialogs dialogs;
        // No fixture is built here, so after this the lookups have no session to work with.
        g_objSession.reset();
        AccountingCodes codes = ProgramCodes();
        QVERIFY(!codes.Check_GroupCode("RES"));
        QCOMPARE(dialogs.count(), 1);
        // A lookup that could not run names its procedure and has another title, so it can be told
        // from a code that was refused. The check still returns false.
        QVERIFY(dialogs.last().text.contains("modGeneral.Check_GroupCode"));
        QVERIFY(dialogs.last().title != QStringLiteral("Invalid Entry"));
    }

    void glAccountLookups()
    {
        AcctLinkCompany fixture;
        QVERIFY(fixture.isValid());
        ScriptedDialogs dialogs;
        QString account = " 4000-100 ";
        QString caption;
        // Both arguments are written back: the account without its blanks and the caption with the
        // description.
        QVERIFY(Check_GLAccount(account, caption));
        QCOMPARE(account, QStringLiteral("4000-100"));
        QCOMPARE(caption, QStringLiteral(" Rent Revenue"));
        // The account is found without its dash as well.
        QCOMPARE(Return_GLAccountDesc("4000100"), QStringLiteral("Rent Revenue"));
        QCOMPARE(dialogs.count(), 0);

        account = "9999";
        caption = "x";
        QVERIFY(!Check_GLAccount(account, caption));
        // As with the bank code, a refusal empties the caption that was passed in.
        QCOMPARE(caption, QString());
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Invalid Entry"));
        QCOMPARE(dialogs.last().text, QStringLiteral("The G/L Account that was entered is not a valid\r\nAccounting G/L "
                                                     "Account. Please re-enter the G/L Account\r\nor use the finder."));
        QCOMPARE(Return_GLAccountDesc("4000 OR 1"), QString());
        QCOMPARE(Return_GLAccountDesc(""), QString());
    }
};
// The moc include after this is needed because the Q_OBJECT class is declared in a source file.
TENMORA_TEST(TestAccountingCodes)
#include "tst_AccountingCodes.moc"
