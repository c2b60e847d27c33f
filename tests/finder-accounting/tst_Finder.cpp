/*
 * Checks what an accounting Finder lists when it opens on a view and when the user searches in it.
 * A test builds a Ledger, adds records where it needs them, opens a view on the ledger's session,
 * and sets columns and filters before it calls PrepareFinder; FindNow comes after that and
 * replaces the list. The outcome is read back from the grid, whose records start at row 1, and
 * compared with the expected keys. Several tests also demand that no dialog was shown on the way.
 */
#include "tests/finder-accounting/FinderTestHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include "finder/accounting/Finder.h"
#include "platform/accounting/xapiView.h"

#include <QtTest>

using accounting::Criteria;
using accounting::Op;

namespace {

// Both ends are included, and the number is padded to two digits, so codes(9, 10) gives A09 and
// A10. The padding makes text order agree with number order, which the expected pages depend on.
QStringList codes(int from, int to)
{
    QStringList k;
    for (int i = from; i <= to; ++i)
        k.append(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')));
    return k;
}

// Reading starts at row 1. A list without records still has one blank row there, so it comes back
// as one empty string and not as an empty list.
QStringList column(const Finder &f, int col)
{
    QStringList k;
    for (int r = 1; r < f.grid().count(); ++r)
        k.append(f.grid().text(r, col));
    return k;
}

struct Ledger
{
    Ledger()
    {
        QVERIFY2(company.isValid(), qPrintable(company.error()));
    }

    // The first call signs on and later calls reuse that session, so records a test adds to the
    // company beforehand exist before the session does. The program prefix is cut from the view
    // name: AR0016 gives AR.
    std::unique_ptr<accounting::xapiView> open(const char *viewId)
    {
        if (!session)
            session = company.signOn();
        return session->openView(viewId, QString::fromLatin1(viewId).left(2));
    }

    // Members are destroyed in reverse order, so the session goes before the company it was signed
    // on to, and the environment goes last. Tests declare the view and then the Finder after the
    // ledger, which ends those two earlier still.
    TestEnvironment env;
    ScriptedDialogs dialogs;
    AccountingTestCompany company;
    std::unique_ptr<accounting::xapiSession> session;
};

void termsColumns(Finder &f, Ledger &l, accounting::xapiView *view)
{
    f.SetFinderView(l.session.get(), view, QStringLiteral("ZZZZZZZZZZZZ"), 0);
    f.AddFinderCol("CODETERM", 0, 1500, 1);
    f.AddFinderCol("TEXTDESC", 1, 2000, 1);
    // The company has terms codes of its own, such as NET30. The filter keeps them out, so the
    // expected lists need to name just the added codes.
    f.FinderPrepare = Criteria("CODETERM", Op::Like, "A%");
}

}

class TestFinder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startTextPositionsTheList_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("bottom");
        QTest::newRow("below every key") << 30 << "A00" << codes(1, 12) << 1 << false;
        QTest::newRow("inside") << 30 << "A15" << codes(15, 26) << 1 << false;
        // Only six records, A25 to A30, are left from the start text on. The page is filled to 12
        // from above and begins at A19, which puts A25 on row 25 - 19 + 1 = 7.
        QTest::newRow("near the end") << 30 << "A25" << codes(19, 30) << 7 << true;
        // No key reaches A99, so the last page is shown with its last record selected.
        QTest::newRow("above every key") << 30 << "A99" << codes(19, 30) << 12 << true;
        QTest::newRow("one exact page") << 12 << "A00" << codes(1, 12) << 1 << true;
    }

    void startTextPositionsTheList()
    {
        QFETCH(int, records);
        QFETCH(QString, start);
        QFETCH(QStringList, shown);
        QFETCH(int, selected);
        QFETCH(bool, bottom);
        Ledger l;
        QVERIFY(addTermsCodes(l.company, records));
        auto view = l.open("AR0016");
        Finder f;
        termsColumns(f, l, view.get());
        f.PrepareFinder(start, 0);
        QCOMPARE(column(f, 0), shown);
        QCOMPARE(f.grid().currentRow, selected);
        QCOMPARE(f.atBot(), bottom);
        QCOMPARE(f.atTop(), shown.first() == QLatin1String("A01"));
        QCOMPARE(f.FinderResult1, start);   // until the dialog's Select or Cancel decides
        QCOMPARE(l.dialogs.count(), 0);
    }

    void searchConditions_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        // The numbers in the descriptions are not padded as they are in the codes, so "Terms 3"
        // also begins "Terms 30".
        QTest::newRow("starts with") << 0 << "Terms 3" << QStringList{"A03", "A30"};
        QTest::newRow("contains") << 1 << "s 2" << QStringList{"A02", "A20", "A21", "A22", "A23", "A24",
                                                               "A25", "A26", "A27", "A28", "A29"};
        QTest::newRow("starts with, nothing") << 0 << "s 2" << QStringList{QString()};
        // A percent sign typed by the user works as a wildcard even under "starts with": any text
        // may stand before the 7.
        QTest::newRow("wildcard typed") << 0 << "%7" << QStringList{"A07", "A17", "A27"};
    }

    void searchConditions()
    {
        QFETCH(int, condition);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        Ledger l;
        QVERIFY(addTermsCodes(l.company, 30));
        auto view = l.open("AR0016");
        Finder f;
        termsColumns(f, l, view.get());
        f.PrepareFinder(QString(), 0);
        f.FindNow("TEXTDESC", static_cast<qint16>(condition), text);
        QCOMPARE(column(f, 0), shown);
        QVERIFY(f.atTop());
        QCOMPARE(l.dialogs.count(), 0);
    }

    // The seed narrows only the first list; Find By offers the view's text columns only.
    void customerSeedByName()
    {
        Ledger l;
        QVERIFY(l.company.addCustomer("C001", "Alpha Street"));
        QVERIFY(l.company.addCustomer("C002", "Beta Homes"));
        auto view = l.open("AR0024");
        Finder f;
        f.SetFinderView(l.session.get(), view.get(), QStringLiteral("ZZZZZZZZZZZZ"), 0);
        // SWHOLD is the one column here that Find By leaves out. Positions in findByFields()
        // therefore part from column numbers after it: NAMECITY is column 5 but item 4.
        const QStringList fields{"IDCUST", "TEXTSNAM", "IDGRP", "NAMECUST", "SWHOLD", "NAMECITY"};
        for (int c = 0; c < fields.size(); ++c)
            f.AddFinderCol(fields.at(c), c, 1500, 1);
        f.FinderPrepare = Criteria("SWACTV", Op::Equal, 1);
        // The seed has two halves: this criterion narrows the first list, while FinderSeed is the
        // text offered in the search box. "%eta%" matches Beta Homes but not Alpha Street.
        f.FinderSeedPrepare = Criteria("NAMECUST", Op::Like, "%eta%");
        f.FinderDefault = 2;
        f.FinderSeed = "eta";
        f.PrepareFinder(QString(), 0);
        QCOMPARE(f.findByFields(), (QStringList{"IDCUST", "TEXTSNAM", "IDGRP", "NAMECUST", "NAMECITY"}));
        QCOMPARE(f.findByFields().value(f.preset().findBy), QStringLiteral("NAMECUST"));
        QCOMPARE(f.preset().condition, 1);
        QCOMPARE(f.preset().search, QStringLiteral("eta"));
        QCOMPARE(column(f, 0), QStringList{"C002"});
        // An empty search text drops the seed's restriction, so both customers are listed.
        f.FindNow("NAMECUST", 1, QString());
        QCOMPARE(column(f, 0), (QStringList{"C001", "C002"}));
    }

    // The grid must show the readable text of a coded field, not its stored code. No accounts are
    // added here; the test reads those the company already has.
    void codedFieldsShowTheirTexts()
    {
        Ledger l;
        auto view = l.open("GL0001");
        Finder f;
        f.SetFinderView(l.session.get(), view.get(), QStringLiteral("ZZZZZZZZZZZZ"), 12);
        f.AddFinderCol("ACCTFMTTD", 0, 1500, 1);
        f.AddFinderCol("ACTIVESW", 1, 1500, 1);
        f.AddFinderCol("ACCTTYPE", 2, 2000, 1);
        f.PrepareFinder(QString(), 0);
        QCOMPARE(f.grid().heading.value(0), QStringLiteral("Account Number"));
        QCOMPARE(f.grid().text(1, 0), QStringLiteral("1000-100"));
        QCOMPARE(f.grid().text(1, 1), QStringLiteral("Active"));
        QCOMPARE(f.grid().text(1, 2), QStringLiteral("Balance Sheet"));
        QCOMPARE(column(f, 2).last(), QStringLiteral("Income Statement"));
    }
};

TENMORA_TEST(TestFinder)
#include "tst_Finder.moc"
