/*
 * Checks that a customer browse stays complete when it covers many rows, and that a bulk insert of
 * customers is undone as a whole when one of them fails. Customers are made in bulk through the
 * company's setup object, then read back through a view of a signed-on session. The row counts are
 * large enough to matter for a browse that does not read everything at once.
 */
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/xapiView.h"

#include <QtTest>

using namespace accounting;

namespace {

CustomerInfo customer(int n)
{
    CustomerInfo c;
    // The number is padded to five digits, so 7 becomes C00007 and text order equals numeric
    // order. The order checks below rely on that.
    c.number = QStringLiteral("C%1").arg(n, 5, 10, QLatin1Char('0'));
    c.name = QStringLiteral("Customer %1").arg(n);
    c.group = QStringLiteral("RES");
    c.accountSet = QStringLiteral("TENANT");
    c.terms = QStringLiteral("NET30");
    c.taxGroup = QStringLiteral("RESIDENT");
    return c;
}

}

class TestAccountingBrowseSlices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A browse reads its rows in slices; every row still arrives once and in order.
    void browseFetchesPastEverySlice_data()
    {
        QTest::addColumn<bool>("ascending");
        QTest::newRow("ascending") << true;
        QTest::newRow("descending") << false;
    }

    void browseFetchesPastEverySlice()
    {
        QFETCH(bool, ascending);
        AccountingTestCompany company;
        QList<CustomerInfo> customers;
        for (int n = 1; n <= 250; ++n)
            customers.append(customer(n));
        QVERIFY2(company.setup().addCustomers(customers), qPrintable(company.setup().error()));
        auto session = company.signOn();
        auto view = session->openView("AR0024", "AR");
        QVERIFY(view->init());
        // The letter C and the wildcard keep the browse to the customers made here.
        QVERIFY(view->browse(Criteria("IDCUST", Op::Like, "C%"), ascending));
        QStringList seen;
        while (view->fetch())
            seen.append(view->value("IDCUST").toString());
        QCOMPARE(seen.size(), 250);
        QCOMPARE(seen.first(), ascending ? QStringLiteral("C00001") : QStringLiteral("C00250"));
        QCOMPARE(seen.last(), ascending ? QStringLiteral("C00250") : QStringLiteral("C00001"));
        // The count and both ends are checked above; comparing with a sorted copy also checks the
        // order of everything between them.
        QStringList sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        if (!ascending)
            std::reverse(sorted.begin(), sorted.end());
        QCOMPARE(seen, sorted);
        QCOMPARE(view->value("IDCUST").toString(), seen.last());   // the last record stays current
    }

    // Records changed while a browse runs over them are neither skipped nor fetched twice.
    void changesDuringABrowseSkipNothing()
    {
        AccountingTestCompany company;
        QList<CustomerInfo> customers;
        for (int n = 1; n <= 100; ++n)
            customers.append(customer(n));
        QVERIFY(company.setup().addCustomers(customers));
        auto session = company.signOn();
        auto view = session->openView("AR0024", "AR");
        // The changes go through a second view, so the first one keeps its place in the browse.
        auto other = session->openView("AR0024", "AR");
        QVERIFY(view->init());
        QVERIFY(view->browse("SWACTV = 1 AND IDCUST LIKE \"C%\"", true));
        QStringList seen;
        while (view->fetch()) {
            const QString number = view->value("IDCUST").toString();
            seen.append(number);
            QVERIFY(other->put("IDCUST", number));
            QVERIFY(other->read());
            // Each update takes the fetched record out of the browse's own filter. A browse that
            // found its next slice by counting rows would then skip some, since the rows before it
            // have gone.
            QVERIFY(other->put("SWACTV", false));
            QVERIFY2(other->update(), qPrintable(session->errors().count() ? session->errors().item(0).description : QString()));
        }
        QCOMPARE(seen.size(), 100);
        // The set drops duplicates, so this catches one record fetched twice while another was
        // skipped, which the count of 100 alone would pass.
        QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), 100);
    }

    void bulkCustomersAreAllOrNone()
    {
        AccountingTestCompany company;
        // The third customer repeats the first. C00002 is valid and comes before the failure, so
        // finding it afterwards would show that part of the list was kept.
        QList<CustomerInfo> customers{customer(1), customer(2), customer(1)};
        QVERIFY(!company.setup().addCustomers(customers));
        QVERIFY(company.setup().error().contains("already exists"));
        auto session = company.signOn();
        auto view = session->openView("AR0024", "AR");
        QVERIFY(view->put("IDCUST", "C00002"));
        QVERIFY(!view->read());
    }
};

TENMORA_TEST(TestAccountingBrowseSlices)
#include "tst_BrowseSlices.moc"
