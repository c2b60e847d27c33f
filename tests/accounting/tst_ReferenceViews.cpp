/*
 * Checks how the views for codes and master records behave one at a time: reading by key, browsing
 * with a filter, inserting, updating, deleting, and refusing bad values. The table-driven tests
 * send many views through the same steps, with each row naming a view, its key and what to expect;
 * the rest cover a single rule each. The usual path is to open a view from the session, put the
 * key fields, then read or browse and compare fields. Failures are judged both by the answer of
 * the call and by the session's error list, so the number of entries matters as much as their
 * text.
 */
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace accounting;

using Keys = QList<QPair<QString, QVariant>>;
// Registers the type so that it can be a test data column. The alias is needed because the comma
// inside the QPair template would split the macro's argument in two. A list keeps the key fields
// in the order they are to be put.
Q_DECLARE_METATYPE(Keys)

class TestAccountingReferenceViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before readByKey and then runs that test once for each row. Values must
    // follow the order and types of the columns, which is why the expected values are wrapped in
    // QVariant.
    void readByKey_data()
    {
        QTest::addColumn<QString>("viewId");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        // The key is given in lower case on purpose; the same set is found as TENANT in the browse
        // rows below.
        QTest::newRow("account set") << "AR0013" << Keys{{"IDACCTSET", "tenant"}} << true << "CURNCODE" << QVariant("CAD");
        QTest::newRow("terms") << "AR0016" << Keys{{"CODETERM", "NET30"}} << true << "TEXTDESC" << QVariant("Net 30 days");
        QTest::newRow("group") << "AR0025" << Keys{{"IDGRP", "RES"}} << true << "CODETERM" << QVariant("DUE");
        QTest::newRow("vendor set") << "AP0006" << Keys{{"ACCTSET", "TRADE"}} << true << "CURRCODE" << QVariant("CAD");
        QTest::newRow("vendor terms") << "AP0012" << Keys{{"TERMSCODE", "NET30"}} << true << "CODEDESC"
                                      << QVariant("Net 30 days");
        QTest::newRow("vendor group") << "AP0016" << Keys{{"GROUPID", "TRADE"}} << true << "ACCTSETID" << QVariant("TRADE");
        QTest::newRow("bank") << "BK0001" << Keys{{"BANK", "OPER"}} << true << "NAME" << QVariant("Operating Account");
        // The key is the account number without its dash, while ACCTFMTTD holds the form with the
        // dash.
        QTest::newRow("G/L account") << "GL0001" << Keys{{"ACCTID", "4000100"}} << true << "ACCTFMTTD"
                                     << QVariant("4000-100");
        // The key has four parts. CLASS is given as text here and as a number in the last row, so
        // both kinds of value must be accepted by put.
        QTest::newRow("tax class") << "TX0001" << Keys{{"AUTHORITY", "HST"}, {"CLASSTYPE", 1}, {"CLASSAXIS", 1}, {"CLASS", "2"}}
                                   << true << "DESC" << QVariant("Exempt");
        QTest::newRow("tax group") << "TX0003" << Keys{{"GROUPID", "RESIDENT"}} << true << "TAXABLE1" << QVariant(false);
        QTest::newRow("fiscal year") << "CS0002" << Keys{{"FSCYEAR", QDate::currentDate().year()}} << true << "ACTIVE"
                                     << QVariant(true);
        // Rows that expect no record leave the field and value empty, as readByKey does not look
        // at them when found is false.
        QTest::newRow("unknown set") << "AR0013" << Keys{{"IDACCTSET", "NOPE"}} << false << "" << QVariant();
        QTest::newRow("blank bank") << "BK0001" << Keys{{"BANK", ""}} << false << "" << QVariant();
        QTest::newRow("formatted account is not the key") << "GL0001" << Keys{{"ACCTID", "4000-100"}} << false << ""
                                                          << QVariant();
        // Differs from the tax class row above only in CLASSAXIS, which shows that each record is
        // looked up by its whole key and not by the class alone.
        QTest::newRow("tax class of other axis")
            << "TX0001" << Keys{{"AUTHORITY", "HST"}, {"CLASSTYPE", 1}, {"CLASSAXIS", 2}, {"CLASS", 2}} << false << ""
            << QVariant();
    }

    void readByKey()
    {
        QFETCH(QString, viewId);
        QFETCH(Keys, keys);
        QFETCH(bool, found);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        AccountingTestCompany company;
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        auto session = company.signOn();
        // The first two letters of the view name serve as the program, so AR0013 is opened with
        // AR.
        auto view = session->openView(viewId, viewId.left(2));
        QVERIFY(view);
        // A put with verification of a key that does not exist is not refused: read answers.
        for (const auto &[name, value] : keys)
            QVERIFY(view->put(name, value));
        QCOMPARE(view->read(), found);
        if (found)
            QCOMPARE(view->value(field), expected);
        // Holds for the rows without a record too: a read that finds nothing answers false but
        // leaves no error entry.
        QCOMPARE(session->errors().count(), 0);
    }

    // Each row gives a filter as text and the number of records it should find in a new test
    // company, so a change to the company's starting data can change these counts.
    void browseWithThePartsFilters_data()
    {
        QTest::addColumn<QString>("viewId");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("found");
        QTest::newRow("account set") << "AR0013" << "IDACCTSET = TENANT" << 1;
        // A blank value after the equals sign is a real condition and matches nothing, unlike the
        // empty filter of the last row, which restricts nothing.
        QTest::newRow("blank account set") << "AR0013" << "IDACCTSET = " << 0;
        QTest::newRow("terms") << "AR0016" << "CODETERM = NET30" << 1;
        QTest::newRow("tax group of currency") << "TX0003" << "GROUPID = RESIDENT AND SRCCURN = CAD" << 1;
        // The group exists, as the row above shows, so the currency condition alone brings the
        // count to 0.
        QTest::newRow("tax group of other currency") << "TX0003" << "GROUPID = RESIDENT AND SRCCURN = USD" << 0;
        // The field name is in mixed case, as is Active further down, so names in filters must be
        // matched without regard to case.
        QTest::newRow("finder tax groups") << "TX0003" << "TType = 1 AND SRCCURN = CAD" << 1;
        QTest::newRow("tax class by key") << "TX0001" << "AUTHORITY = HST AND CLASSTYPE = 1 AND CLASSAXIS = 1 AND CLASS = 2" << 1;
        // Leaving out CLASS widens the result from 1 record to 2, and the conditions need not
        // follow the order of the key.
        QTest::newRow("finder tax classes") << "TX0001" << "CLASSTYPE = 1 AND CLASSAXIS = 1 AND AUTHORITY = HST" << 2;
        QTest::newRow("G/L account") << "GL0001" << "ACCTID = 4000100" << 1;
        QTest::newRow("active fiscal years") << "CS0002" << "Active = 1" << 3;
        QTest::newRow("vendor set") << "AP0006" << "ACCTSET = TRADE" << 1;
        QTest::newRow("vendor terms") << "AP0012" << "TERMSCODE = NET30" << 1;
        QTest::newRow("G/L options") << "GL0005" << "" << 1;
    }

    void browseWithThePartsFilters()
    {
        QFETCH(QString, viewId);
        QFETCH(QString, filter);
        QFETCH(int, found);
        AccountingTestCompany company;
        auto session = company.signOn();
        auto view = session->openView(viewId, viewId.left(2));
        QVERIFY(view->init());
        // The key order is chosen before the browse that is to use it.
        QVERIFY(view->order(0));
        QVERIFY(view->browse(filter, true));
        int count = 0;
        // Fetching until the answer is false visits each match once, so a filter without matches
        // gives 0.
        while (view->fetch())
            ++count;
        QCOMPARE(count, found);
    }

    // Each row has a key the test company must not contain yet, and one further field to change
    // after the insert.
    void insertUpdateAndDuplicateOfEachCodeView_data()
    {
        QTest::addColumn<QString>("viewId");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("account set") << "AR0013" << Keys{{"IDACCTSET", "OWNERS"}} << "TEXTDESC" << QVariant("Owners");
        QTest::newRow("terms") << "AR0016" << Keys{{"CODETERM", "NET10"}} << "TEXTDESC" << QVariant("Net 10");
        QTest::newRow("customer") << "AR0024" << Keys{{"IDCUST", "T-77"}} << "NAMECUST" << QVariant("Grace Hopper");
        QTest::newRow("group") << "AR0025" << Keys{{"IDGRP", "COM"}} << "IDACCTSET" << QVariant("TENANT");
        QTest::newRow("vendor set") << "AP0006" << Keys{{"ACCTSET", "UTIL"}} << "CURRCODE" << QVariant("CAD");
        QTest::newRow("vendor terms") << "AP0012" << Keys{{"TERMSCODE", "NET10"}} << "CODEDESC" << QVariant("Net 10");
        QTest::newRow("vendor group") << "AP0016" << Keys{{"GROUPID", "UTIL"}} << "TERMCODE" << QVariant("NET30");
        QTest::newRow("bank") << "BK0001" << Keys{{"BANK", "RESERVE"}} << "NAME" << QVariant("Reserve Fund");
        // The formatted number goes in with the key, because the insert checks it for duplicates
        // as well; see formattedAccountIsUniqueToo.
        QTest::newRow("G/L account") << "GL0001" << Keys{{"ACCTID", "4600100"}, {"ACCTFMTTD", "4600-100"}} << "ACCTDESC"
                                     << QVariant("Laundry");
        QTest::newRow("tax class") << "TX0001" << Keys{{"AUTHORITY", "HST"}, {"CLASSTYPE", 1}, {"CLASSAXIS", 1}, {"CLASS", 3}}
                                   << "DESC" << QVariant("Reduced");
        QTest::newRow("tax group") << "TX0003" << Keys{{"GROUPID", "COMMERCE"}} << "SRCCURN" << QVariant("CAD");
        QTest::newRow("fiscal year") << "CS0002" << Keys{{"FSCYEAR", 2040}} << "ACTIVE" << QVariant(false);
    }

    // Takes one new code through its life: not found, inserted with little more than its key,
    // updated, read back through a second view, and refused when inserted again.
    void insertUpdateAndDuplicateOfEachCodeView()
    {
        QFETCH(QString, viewId);
        QFETCH(Keys, keys);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        AccountingTestCompany company;
        auto session = company.signOn();
        auto view = session->openView(viewId, viewId.left(2));
        // The keys are put again after each init, so the insert starts from a fresh record and not
        // from what the failed read left behind.
        const auto putKeys = [&] {
            for (const auto &[name, key] : keys)
                QVERIFY(view->put(name, key));
        };
        QVERIFY(view->init());
        putKeys();
        // Proves that the code is new; otherwise the insert below would be testing a duplicate.
        QVERIFY(!view->read());
        QVERIFY(view->init());
        putKeys();
        // The row's extra field is not set yet, so the insert must succeed without it. The count
        // check avoids asking for item 0 of an empty error list.
        QVERIFY2(view->insert(), qPrintable(session->errors().count() ? session->errors().item(0).description : ""));
        QVERIFY(view->put(field, value));
        QVERIFY(view->update());

        // The second view has seen none of the values put in the first, so a match has to come
        // from the stored record.
        auto other = session->openView(viewId, viewId.left(2));
        for (const auto &[name, key] : keys)
            QVERIFY(other->put(name, key));
        QVERIFY(other->read());
        QCOMPARE(other->value(field), value);

        QVERIFY(other->init());
        for (const auto &[name, key] : keys)
            QVERIFY(other->put(name, key));
        QVERIFY(!other->insert());
        // Exactly one entry means that the earlier steps, including the read that found nothing,
        // added none.
        QCOMPARE(session->errors().count(), 1);
        QCOMPARE(session->errors().item(0).priority, int(PriorityWarning));
        QVERIFY(session->errors().item(0).description.contains("already exists"));
    }

    // Covers the way a finder starts from the end of a list: it puts a run of Z as the key and
    // browses downwards.
    void finderHighestKeyFitsNarrowCodes()
    {
        AccountingTestCompany company;
        // Adds a second group beside RES, so that the downward order can be seen: RES first, then
        // COM.
        QVERIFY(company.setup().addCustomerGroup("COM", "Commercial", "TENANT", "NET30"));
        auto session = company.signOn();
        auto view = session->openView("AR0025", "AR");
        QVERIFY(view->init());
        // Twelve letters are more than this field takes, as
        // putWithoutVerificationSkipsTheCodeCheck shows with another twelve-letter code, but this
        // value must be accepted.
        QVERIFY(view->putNoVerify("IDGRP", "ZZZZZZZZZZZZ"));
        QVERIFY(view->browse("", false));
        QVERIFY(view->fetch());
        QCOMPARE(view->value("IDGRP").toString(), QStringLiteral("RES"));
        QVERIFY(view->fetch());
        QCOMPARE(view->value("IDGRP").toString(), QStringLiteral("COM"));
        // Only the run of Z stands for the highest key; other long codes are still refused.
        QVERIFY(!view->putNoVerify("IDGRP", "ZZZZZZZZZZZY"));
    }

    // An account can clash on its formatted number even when its key is new.
    void formattedAccountIsUniqueToo()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        auto view = session->openView("GL0001", "GL");
        QVERIFY(view->init());
        // The dash makes this a different key from the existing 4000100, so only the formatted
        // number 4000-100 is a duplicate.
        QVERIFY(view->put("ACCTID", "40001-00"));
        QVERIFY(view->put("ACCTFMTTD", "4000-100"));
        QVERIFY(!view->insert());
        QCOMPARE(session->errors().item(0).priority, int(PriorityWarning));
        QVERIFY(session->errors().item(0).description.contains("already exists"));
    }

    // The two accounts are chosen so that the key and the formatted number sort in opposite ways.
    void keyOrderTwelveFollowsTheFormattedAccount()
    {
        AccountingTestCompany company;
        QVERIFY(company.setup().addAccount("1-9", "Nine"));
        QVERIFY(company.setup().addAccount("10-0", "Ten"));
        auto session = company.signOn();
        auto view = session->openView("GL0001", "GL");
        QVERIFY(view->browse("ACCTID LIKE 1%", true));
        QVERIFY(view->fetch());
        // Without their dashes the keys are 100 and 19, and compared as text 100 comes first.
        QCOMPARE(view->value("ACCTFMTTD").toString(), QStringLiteral("10-0"));
        QVERIFY(view->order(12));
        QVERIFY(view->browse("ACCTID LIKE 1%", true));
        QVERIFY(view->fetch());
        // In the formatted numbers the second characters decide: a dash sorts before the digit 0,
        // so 1-9 comes before 10-0.
        QCOMPARE(view->value("ACCTFMTTD").toString(), QStringLiteral("1-9"));
    }

    void customerExportAndItsDuplicate()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        // Writes one customer through a view of its own and tells whether the insert went through.
        // Only the name varies, so a second call repeats the same customer number.
        const auto exportCustomer = [&](const QString &name) {
            auto view = session->openView("AR0024", "AR");
            view->init();
            view->putNoVerify("IDCUST", "t-0042");
            view->read();   // its answer is not used
            // The chain ends at the first refused put, so the insert runs only with every field in
            // place. Its answer is kept in ok so that the view is closed on success and on failure
            // alike.
            const bool ok = view->put("IDCUST", "t-0042") && view->put("TEXTSNAM", "LovelaceAd")
                            && view->put("NAMECUST", name) && view->put("TEXTPHON1", "9025551234")
                            && view->put("IDGRP", "RES") && view->put("IDACCTSET", "TENANT")
                            && view->put("CODETERM", "NET30") && view->put("CODETAXGRP", "RESIDENT")
                            && view->put("CUSTTYPE", 0) && view->put("TAXSTTS1", 2) && view->insert();
            view->close();
            return ok;
        };
        QVERIFY(exportCustomer("Ada Lovelace"));
        QCOMPARE(session->errors().count(), 0);
        // The different name makes it possible to see below that the refused insert did not
        // overwrite the first customer.
        QVERIFY(!exportCustomer("Somebody Else"));
        QCOMPARE(session->lastError().number, data::GenericFailure);
        QCOMPARE(session->errors().count(), 1);
        QCOMPARE(session->errors().item(0).priority, int(PriorityWarning));
        QVERIFY(session->errors().item(0).description.contains("already exists"));
        auto view = session->openView("AR0024", "AR");
        // The filter is given as a Criteria object instead of text. It asks for T-0042, although
        // the export wrote t-0042.
        QVERIFY(view->browse(Criteria("IDCUST", Op::Equal, "T-0042"), true));
        QVERIFY(view->fetch());
        QCOMPARE(view->value("NAMECUST").toString(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(view->value("IDCUST").toString(), QStringLiteral("T-0042"));
        // A second record here would mean that the duplicate had been stored after all.
        QVERIFY(!view->fetch());
    }

    // Each row breaks one rule, and its message is the part of the error text that tells that rule
    // from the others.
    void refusedPutsLeaveTheFieldAndAnEntry_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown field") << "NOSUCH" << QVariant("x") << "is not in view";
        // Eleven characters, one more than the field allows.
        QTest::newRow("too long") << "TEXTSNAM" << QVariant("12345678901") << "longer than 10";
        QTest::newRow("text in a number") << "CUSTTYPE" << QVariant("abc") << "whole number";
        // 70000 is a proper whole number but does not fit in 16 bits, so it passes the check of
        // the row above and fails on range.
        QTest::newRow("16-bit overflow") << "CUSTTYPE" << QVariant(70000) << "out of range";
        // Short enough for the field, so the refusal comes from looking up the code and not from
        // its length.
        QTest::newRow("unknown group") << "IDGRP" << QVariant("NOPE") << "does not exist";
        QTest::newRow("unknown tax group") << "CODETAXGRP" << QVariant("NOPE") << "does not exist";
        QTest::newRow("code too long") << "IDACCTSET" << QVariant("TOOLONGSET") << "longer than 6";
    }

    void refusedPutsLeaveTheFieldAndAnEntry()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        AccountingTestCompany company;
        auto session = company.signOn();
        auto view = session->openView("AR0024", "AR");
        QVERIFY(view->init());
        const QVariant before = view->value(field);
        // Cleared after the old value has been fetched, so the single entry counted below belongs
        // to the refused put.
        session->errors().clear();
        QVERIFY(!view->put(field, value));
        QCOMPARE(session->lastError().number, data::GenericFailure);
        QCOMPARE(session->errors().count(), 1);
        QVERIFY2(session->errors().item(0).description.contains(message),
                 qPrintable(session->errors().item(0).description));
        // The row with the unknown field has no value to compare.
        if (view->hasField(field))
            QCOMPARE(view->value(field), before);
    }

    // Only the lookup of the code is skipped. The width of the field is still enforced, so NOPE is
    // stored and TOOLONGGROUP is refused.
    void putWithoutVerificationSkipsTheCodeCheck()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        auto view = session->openView("AR0024", "AR");
        QVERIFY(view->init());
        QVERIFY(view->putNoVerify("IDGRP", "NOPE"));
        QCOMPARE(view->value("IDGRP").toString(), QStringLiteral("NOPE"));
        QVERIFY(!view->putNoVerify("IDGRP", "TOOLONGGROUP"));
    }

    // Amounts go in as text or as Currency. A double such as 12.5 is refused even though it could
    // be held exactly, so the rule is about the type and not the value.
    void amountsRefuseFloatingPoint()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        auto view = session->openView("AR0033", "AR");
        QVERIFY(!view->put("AMTEXTN", 12.5));
        QVERIFY(view->put("AMTEXTN", "12.5"));
        // The raw value counts ten-thousandths: 12.5 x 10000 = 125000.
        QCOMPARE(view->amount("AMTEXTN"), Currency::fromRaw(125000));
        QVERIFY(view->putAmount("AMTEXTN", Currency::fromRaw(7)));
        // Raw 7 is 7 / 10000, the smallest decimal place, and must not be rounded away in the
        // text.
        QCOMPARE(view->value("AMTEXTN").toString(), QStringLiteral("0.0007"));
    }

    void codesInUseAreNotDeleted()
    {
        AccountingTestCompany company;
        // A code that no other record refers to, for the half of the test where the delete
        // succeeds.
        QVERIFY(company.setup().addTerms("SPARE", "Unused", 10));
        auto session = company.signOn();
        auto view = session->openView("AR0016", "AR");
        // DUE is used by the customer group RES, as the group row of readByKey_data shows.
        QVERIFY(view->put("CODETERM", "DUE"));
        QVERIFY(view->read());
        QVERIFY(!view->remove());
        QVERIFY(session->errors().item(0).description.contains("in use"));
        QVERIFY(view->put("CODETERM", "SPARE"));
        QVERIFY(view->read());
        QVERIFY(view->remove());
        // The key is put again so that the read asks for SPARE whatever the delete left in the
        // view.
        QVERIFY(view->put("CODETERM", "SPARE"));
        QVERIFY(!view->read());
    }

    // Checks what a finder needs to build its columns: captions, field names, and which fields
    // offer a fixed list of choices.
    void finderSeesCaptionsAndCodedLists()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        auto view = session->openView("TX0003", "TX");
        QCOMPARE(view->viewId(), QStringLiteral("TX0003"));
        QCOMPARE(view->fieldDescription("GROUPID"), QStringLiteral("Tax Group"));
        QCOMPARE(view->presentationKind("TTYPE"), PresentationList);
        QCOMPARE(view->presentationList("TTYPE").value(0).text, QStringLiteral("Sales"));
        // A plain text field answers 0, which is how it is told apart from a field with a list
        // such as TTYPE.
        QCOMPARE(view->presentationKind("DESC"), 0);
        QVERIFY(view->fieldNames().contains("CALCMETHOD"));
    }
};

// As this class is also declared in a source file, its .moc file has to be included at the end.
TENMORA_TEST(TestAccountingReferenceViews)
#include "tst_ReferenceViews.moc"
