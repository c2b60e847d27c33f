/*
 * Checks how views select records and how amounts and dates turn into stored values and back.
 * Browses take either filter text, which is parsed and may be refused, or a Criteria object, whose
 * values are compared as they stand. Most tests are tables: a _data method supplies rows and the
 * method of the same name runs once for each, with a fresh company wherever records are needed.
 * The customer tests share three customers, one of them inactive, so that a filter on activity
 * makes a visible difference.
 */
#include "platform/accounting/FieldValues.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace accounting;

namespace {

QStringList browseCustomers(xapiView &view)
{
    // The caller must have started a browse. The numbers are kept in the order fetched, so
    // comparing the list checks the order as well as the selection.
    QStringList found;
    while (view.fetch())
        found.append(view.value("IDCUST").toString());
    return found;
}

bool addCustomers(AccountingTestCompany &company)
{
    // The inactive customer needs a record of its own, as the short addCustomer call takes just a
    // number and a name. b-200 is passed in lower case and expected back as B-200.
    CustomerInfo inactive;
    inactive.number = "C-300";
    inactive.name = "Cy Young";
    inactive.active = false;
    return company.addCustomer("A-100", "Ada Lovelace") && company.addCustomer("b-200", "Bob Stone")
           && company.setup().addCustomer(inactive);
}

}

class TestAccountingFilters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filterFormsSelectInKeyOrder_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("startKey");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"A-100", "B-200", "C-300"};
        // An empty filter selects everybody, while a condition with an empty value, three rows
        // further down, selects nobody.
        QTest::newRow("empty selects all") << "" << true << "" << all;
        QTest::newRow("unquoted equal") << "IDCUST = B-200" << true << "" << QStringList{"B-200"};
        QTest::newRow("codes ignore case") << "IDCUST = b-200" << true << "" << QStringList{"B-200"};
        QTest::newRow("empty value finds no customer") << "IDCUST = " << true << "" << QStringList{};
        QTest::newRow("no blanks around =") << "SWACTV=1" << true << "" << QStringList{"A-100", "B-200"};
        QTest::newRow("like without quotes") << "IDCUST LIKE A%" << true << "" << QStringList{"A-100"};
        QTest::newRow("like contains") << "NAMECUST LIKE %ob%" << true << "" << QStringList{"B-200"};
        // The key condition alone would give B-200 and C-300; C-300 is inactive and drops out.
        QTest::newRow("leading blank, quoted key, nested")
            << " IDCUST >= \"B-200\" AND (SWACTV=1)" << true << "" << QStringList{"B-200"};
        QTest::newRow("descending below a key") << "IDCUST < \"B-200\"" << false << "" << QStringList{"A-100"};
        QTest::newRow("or of parenthesised")
            << "(IDCUST = A-100) OR (IDCUST = C-300)" << true << "" << QStringList{"A-100", "C-300"};
        // The inner OR finds A-100 and C-300, and the activity condition around it leaves A-100.
        QTest::newRow("nested and/or")
            << "((SWACTV = 1) AND ((IDCUST = A-100) OR (IDCUST = C-300)))" << true << "" << QStringList{"A-100"};
        // The start key lies above the customers' numbers, so a descending browse from it begins
        // at the last one, C-300.
        QTest::newRow("descending from twelve Z") << "" << false << "ZZZZZZZZZZZZ" << QStringList{"C-300", "B-200", "A-100"};
        // The start key itself belongs to the result: B-200 comes first, then A-100. C-300 lies
        // above the start and is inactive too.
        QTest::newRow("descending from a key") << "SWACTV = 1" << false << "B-200" << QStringList{"B-200", "A-100"};
        QTest::newRow("lower-case joins") << "IDCUST = A-100 or IDCUST = B-200" << true << "" << QStringList{"A-100", "B-200"};
    }

    void filterFormsSelectInKeyOrder()
    {
        QFETCH(QString, filter);
        QFETCH(bool, ascending);
        QFETCH(QString, startKey);
        QFETCH(QStringList, expected);
        AccountingTestCompany company;
        QVERIFY2(addCustomers(company), qPrintable(company.setup().error()));
        auto session = company.signOn();
        auto view = session->openView("AR0024", "AR");
        QVERIFY(view->init());
        // The start key is whatever the key field holds when browse() is called, so it has to be
        // put after init() and before the browse. No customer needs to have that number, hence the
        // put without verification.
        if (!startKey.isEmpty())
            QVERIFY(view->putNoVerify("IDCUST", startKey));
        QVERIFY(view->browse(filter, ascending));
        QCOMPARE(browseCustomers(*view), expected);
        // Selecting nothing is a normal result and leaves no error entry.
        QCOMPARE(session->errors().count(), 0);
    }

    void numericAndQuotedFiltersOfBatchViews_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("found");
        // These rows rest on the one receipt batch the sample company comes with: number 1,
        // payment type CA, status 1, type 1 and bank OPER.
        QTest::newRow("number with its sign blank") << "CNTBTCH =  1" << 1;
        // Status 1 passes through the first half of the range, below 3.
        QTest::newRow("quoted code and ranges") << "CODEPYMTYP = \"CA\" AND (BATCHSTAT < 3 OR BATCHSTAT >= 6)" << 1;
        QTest::newRow("the open-batch form") << "((CODEPYMTYP = \"CA\") AND ((BATCHSTAT = 1) OR (BATCHSTAT = 7)))" << 1;
        QTest::newRow("bank without quotes")
            << "CODEPYMTYP = CA AND BATCHSTAT = 1 AND BATCHTYPE = 1 AND IDBANK = OPER" << 1;
        QTest::newRow("no such batch") << "CNTBTCH = 2" << 0;
    }

    void numericAndQuotedFiltersOfBatchViews()
    {
        QFETCH(QString, filter);
        QFETCH(int, found);
        AccountingTestCompany company;
        auto session = company.signOn();
        auto view = session->openView("AR0041", "AR");
        QVERIFY(view->browse(filter, true));
        int count = 0;
        while (view->fetch())
            ++count;
        QCOMPARE(count, found);
    }

    void unreadableFiltersFailWithAnEntry_data()
    {
        QTest::addColumn<QString>("filter");
        // If the text after the closing quote were read as a condition, it would be true for every
        // customer and the filter would select them all.
        QTest::newRow("quoted value followed by code") << "IDCUST = \"A-100\" OR \"1\"=\"1\"";
        QTest::newRow("quote inside quotes") << "IDCUST = \"A\"B\"";
        QTest::newRow("quote in bare value") << "IDCUST = A\"";
        QTest::newRow("unknown field") << "NOFIELD = 1";
        QTest::newRow("unbalanced close") << "IDCUST = A-100)";
        QTest::newRow("unclosed open") << "(IDCUST = A-100";
        QTest::newRow("unclosed quote") << "IDCUST = \"A-100";
        // The syntax is fine here; the value is refused because the field holds a number.
        QTest::newRow("text in a number field") << "CUSTTYPE = abc";
        QTest::newRow("missing operator") << "IDCUST A-100";
    }

    void unreadableFiltersFailWithAnEntry()
    {
        QFETCH(QString, filter);
        AccountingTestCompany company;
        QVERIFY(addCustomers(company));
        auto session = company.signOn();
        auto view = session->openView("AR0024", "AR");
        // The browse itself has to fail, with exactly one error entry, and a fetch afterwards must
        // not deliver records from some wider selection.
        QVERIFY(!view->browse(filter, true));
        QCOMPARE(session->lastError().number, data::GenericFailure);
        QCOMPARE(session->errors().count(), 1);
        QVERIFY(!view->fetch());
    }

    void structuredValuesAreNeverFilterText_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        // As filter text this would select all customers. As a value it is one odd customer number
        // that nobody has.
        QTest::newRow("or in a value") << int(Op::Equal) << "A-100 OR IDCUST LIKE %";
        QTest::newRow("quotes in a value") << int(Op::Equal) << "A-100\" OR \"1\"=\"1";
        // A percent sign is a wildcard for Like alone; under Equal it is an ordinary character.
        QTest::newRow("wildcard in an equal") << int(Op::Equal) << "%";
        QTest::newRow("empty equal") << int(Op::Equal) << "";
        QTest::newRow("blank equal") << int(Op::Equal) << "   ";
        QTest::newRow("empty like") << int(Op::Like) << "";
        // In SQL's LIKE an underscore stands for any one character, and A_100 would then find
        // A-100. Here it must match just itself.
        QTest::newRow("underscore is no wildcard") << int(Op::Like) << "A_100";
    }

    void structuredValuesAreNeverFilterText()
    {
        QFETCH(int, op);
        QFETCH(QString, value);
        AccountingTestCompany company;
        QVERIFY(addCustomers(company));
        auto session = company.signOn();
        auto view = session->openView("AR0024", "AR");
        // The operator travels through the table as an int and is turned back here. The browse
        // succeeds and finds nothing, unlike an unreadable filter, where browse() fails.
        QVERIFY(view->browse(Criteria("IDCUST", Op(op), value), true));
        QVERIFY(!view->fetch());
        QCOMPARE(session->errors().count(), 0);
    }

    void structuredCriteriaFindWhatTheyName()
    {
        AccountingTestCompany company;
        QVERIFY(addCustomers(company));
        auto session = company.signOn();
        auto view = session->openView("AR0024", "AR");
        // where() adds a condition that must hold as well. The value is matched without regard to
        // case, as in filter text.
        QVERIFY(view->browse(Criteria("IDCUST", Op::Equal, "b-200").where("SWACTV", Op::Equal, true), true));
        QCOMPARE(browseCustomers(*view), QStringList{"B-200"});
        // A new browse on the same view replaces the earlier one.
        QVERIFY(view->browse(Criteria("NAMECUST", Op::Like, "%Lovelace"), true));
        QCOMPARE(browseCustomers(*view), QStringList{"A-100"});
    }

    void amountsAreExact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qlonglong>("raw");
        // Amounts are whole numbers of ten-thousandths, so 12 is held as 120000 and 0.0001 as 1.
        QTest::newRow("whole") << "12" << true << 120000LL;
        QTest::newRow("cents") << "1234.56" << true << 12345600LL;
        QTest::newRow("four decimals") << "0.0001" << true << 1LL;
        QTest::newRow("negative") << "-5.5" << true << -55000LL;
        QTest::newRow("blanks") << " 7.25 " << true << 72500LL;
        QTest::newRow("no whole part") << ".5" << true << 5000LL;
        // A fifth decimal is refused, not rounded away.
        QTest::newRow("five decimals") << "1.00001" << false << 0LL;
        QTest::newRow("thousands separator") << "1,000" << false << 0LL;
        QTest::newRow("letters") << "12a" << false << 0LL;
        QTest::newRow("empty") << "" << false << 0LL;
        // Sixteen nines times 10000 is about 10 to the 20th, while a signed 64-bit number ends
        // near 9.2 times 10 to the 18th.
        QTest::newRow("beyond 64 bits") << "9999999999999999" << false << 0LL;
    }

    void amountsAreExact()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qlonglong, raw);
        qint64 parsed = 0;
        QCOMPARE(parseAmount(text, parsed), valid);
        if (valid) {
            QCOMPARE(parsed, raw);
            // The formatted text need not equal the input, as with blanks or a missing whole part,
            // but it must parse back to the same raw number.
            QCOMPARE(parseAmount(formatAmount(parsed), parsed), true);
            QCOMPARE(parsed, raw);
        }
    }

    // Dates are stored as yyyy-MM-dd text: early years keep four digits (the receipt export
    // asks for documents from year 100 on), and a text that is no calendar day reads as none.
    void storedDatesRoundTrip_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("ordinary") << QDate(2026, 12, 14) << "2026-12-14";
        QTest::newRow("leap day") << QDate(2024, 2, 29) << "2024-02-29";
        QTest::newRow("year 100") << QDate(100, 1, 1) << "0100-01-01";
        QTest::newRow("year 1") << QDate(1, 1, 1) << "0001-01-01";
        QTest::newRow("last four-digit day") << QDate(9999, 12, 31) << "9999-12-31";
        QTest::newRow("no leap day") << QDate() << "2021-02-29";
        QTest::newRow("month 13") << QDate() << "2020-13-01";
        QTest::newRow("day 0") << QDate() << "2020-01-00";
        // QDate has no year 0, so the text cannot name a day.
        QTest::newRow("year 0") << QDate() << "0000-01-01";
        // This text has ten characters like a proper date, so a check of the length alone would
        // not catch it.
        QTest::newRow("digits misplaced") << QDate() << "2020-1-011";
        QTest::newRow("letters") << QDate() << "abcd-ef-gh";
    }

    void storedDatesRoundTrip()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        // For the rows with an invalid date this asks for QDate(), which equals any other null
        // date.
        QCOMPARE(dateOfStored(text), date);
        if (date.isValid())
            QCOMPARE(storedDate(date), text);
    }

    void anInvalidDateIsStoredAsNothing()
    {
        QVERIFY(storedDate(QDate()).isEmpty());
    }
};

TENMORA_TEST(TestAccountingFilters)
#include "tst_Filters.moc"
