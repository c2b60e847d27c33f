/*
 * Fills a small company with tied and empty values and checks that the arrears list comes back
 * right in its five orders. OrdersCompany stores people first, then documents; the tests read it
 * through readArrears and compare either with fixed lists of numbers or, through orderProblem,
 * with a sort computed again from the shown rows. wrongSortKeys covers the names copied into the
 * documents, so a wrong copy is reported even when the order happens to look right. Further tests
 * cut the list in two, hold a rename in an open transaction and write from two connections at
 * once.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/database/Workstations.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/data/Connection.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/TransactionLists.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <functional>
#include <tuple>

using namespace documents;
using namespace dbtest;

// Named, not anonymous: the area's tests are built as one unit, and the test class's lambdas
// hold these types.
namespace arrearsorders {

// The values go to readArrears as plain ints and index arrearsOrders(), so they must keep the
// positions of that list. Loops below run from ByDate to ByProperty, which therefore have to stay
// first and last.
enum Order { ByDate, ByAmount, ByNumber, ByName, ByProperty };

// Amounts are stored as whole numbers of ten-thousandths: raw(800) is 8000000. The cast comes
// before the multiplication, so the product is made in 64 bits.
qint64 raw(int amount) { return qint64(amount) * 10000; }

// A company whose arrears tie in every order and hold empty values:
//   T1 Okafor Ada     Maple Court 101 (a property of its own) and Birch Row 9
//   T2 Boateng Kwame  Maple Court 102 (another property of that name)
//   T3 Boateng Kwame  Birch Row 7
//   T4 Sam (no last name), unit 1 of a property without a name
//   T5 a rent whose tenancy has no row: no names at all
// A rent and a charge of T1 share number and date ("X-1"); one rent has no date.
struct OrdersCompany
{
    // Held by reference, so the connection has to outlive the company.
    data::Connection &c;
    // Row ids, 0 until people() has stored the row. tenancyOf() relies on that 0 to tell a tenant
    // still to be made from one to use again.
    int maple1 = 0, maple2 = 0, birch = 0, nameless = 0;
    // There are two contacts named Boateng Kwame, and boateng is the one behind T2. The id of T3's
    // contact is not kept, so a later change to boateng leaves T3's name alone.
    int okafor = 0, boateng = 0, sam = 0;
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    int u101 = 0, u102 = 0, u7 = 0, u9 = 0, u1 = 0, u5 = 0;
    // The applicant shared by both tenancies of T1; giving it another contact renames the tenant
    // in both at once.
    int applicantT1 = 0;

    explicit OrdersCompany(data::Connection &connection) : c(connection) {}

    // Stores a tenancy together with the applicant and tenant it needs, and returns the
    // applicant's id, or 0 when the tenancy could not be stored. An applicantId passed in and a
    // nonzero *tenantId are used as they are, which is how T1 gets a second unit without a second
    // tenant row.
    int tenancyOf(const QString &number, int contactId, int unitId, int *tenantId, int applicantId = 0)
    {
        if (applicantId == 0)
            applicantId = applicant(c, QStringLiteral("A-") + number, contactId);
        // Written back through the pointer, so the caller's t1 to t4 are set by the first call for
        // each tenant.
        if (*tenantId == 0)
            *tenantId = tenant(c, number);
        return tenancy(c, *tenantId, unitId, applicantId) > 0 ? applicantId : 0;
    }

    // Stores a rent by a plain insert, not through the program's document writers, and returns its
    // id. An invalid date is stored as NULL, which gives the undated rent R-B0.
    int rent(int tenantId, int unitId, const char *number, const QDate &date, int amount)
    {
        return insertRow(c, QStringLiteral("Rents"),
                         {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                          {QStringLiteral("RentNum"), QString::fromLatin1(number)},
                          {QStringLiteral("RentDate"), date.isValid() ? QVariant(date) : QVariant()},
                          {QStringLiteral("Amount"), raw(amount)}});
    }

    // The counterpart of rent() for charges. It has no NULL branch for the date, so callers pass a
    // valid one.
    int charge(int tenantId, int unitId, const char *number, const QDate &date, int amount)
    {
        return insertRow(c, QStringLiteral("Charges"),
                         {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                          {QStringLiteral("ChargeNum"), QString::fromLatin1(number)},
                          {QStringLiteral("ChargeDate"), QVariant(date)}, {QStringLiteral("Amount"), raw(amount)}});
    }

    // What is stored before any document.
    bool people()
    {
        maple1 = property(c, QStringLiteral("P1"));
        maple2 = property(c, QStringLiteral("P2"));
        birch = property(c, QStringLiteral("P3"));
        nameless = property(c, QStringLiteral("P4"));
        // The properties get their names afterwards by SQL, because two of them must share one
        // name and one must have none at all.
        if (!exec(c, QStringLiteral("UPDATE [Property] SET [Name] = 'Maple Court' WHERE [ID] = ? OR [ID] = ?;"), {maple1, maple2})
            || !exec(c, QStringLiteral("UPDATE [Property] SET [Name] = 'Birch Row' WHERE [ID] = ?;"), {birch})
            || !exec(c, QStringLiteral("UPDATE [Property] SET [Name] = NULL WHERE [ID] = ?;"), {nameless}))
            return false;
        // The units are crossed on purpose with the property ids: 101 lies in maple2 and 102 in
        // maple1. Sorting by name and unit puts 101 first, while sorting by property id would put
        // 102 first, so the two can be told apart.
        u101 = unit(c, maple2, QStringLiteral("101"));
        u102 = unit(c, maple1, QStringLiteral("102"));
        u7 = unit(c, birch, QStringLiteral("7"));
        u9 = unit(c, birch, QStringLiteral("9"));
        u1 = unit(c, nameless, QStringLiteral("1"));
        u5 = unit(c, nameless, QStringLiteral("5"));
        okafor = contact(c, QStringLiteral("Okafor"), QStringLiteral("Ada"));
        boateng = contact(c, QStringLiteral("Boateng"), QStringLiteral("Kwame"));
        const int boatengToo = contact(c, QStringLiteral("Boateng"), QStringLiteral("Kwame"));
        sam = contact(c, QStringLiteral("Nobody"), QStringLiteral("Sam"));
        // The contact is made with a last name and then loses it, so that the column holds NULL
        // and the first name Sam remains.
        if (!exec(c, QStringLiteral("UPDATE [Contact] SET [LastName] = NULL WHERE [ID] = ?;"), {sam}))
            return false;
        // This has to come before the return below, which passes applicantT1 and the t1 set here
        // to the second tenancy.
        applicantT1 = tenancyOf(QStringLiteral("T1"), okafor, u101, &t1);
        // T5 gets a tenant row but no tenancy, so its rent has a valid Tenant_ID and still no way
        // to a name.
        t5 = tenant(c, QStringLiteral("T5"));
        return applicantT1 && tenancyOf(QStringLiteral("T1"), okafor, u9, &t1, applicantT1)
            && tenancyOf(QStringLiteral("T2"), boateng, u102, &t2) && tenancyOf(QStringLiteral("T3"), boatengToo, u7, &t3)
            && tenancyOf(QStringLiteral("T4"), sam, u1, &t4) && t5;
    }

    // Stores eleven documents, of which ten are still owed. The ids from people() must be there
    // already. The chain of && stops at the first insert that returns 0, so a half-filled company
    // is reported as a failure.
    bool documents()
    {
        // The payment of 1000 is split in two: 800 settles R-P in full, which keeps it off the
        // list, and 200 goes to R-A1, which still owes 800 - 200 = 600.
        const int paid = rent(t2, u102, "R-P", QDate(2024, 1, 5), 800);
        const int partly = rent(t2, u102, "R-A1", QDate(2024, 2, 1), 800);
        const int pay = payment(c, t2, u102, QStringLiteral("PAY-1"), raw(1000));
        return paid && partly && pay && allocation(c, pay, paid, 0, raw(800)) && allocation(c, pay, partly, 0, raw(200))
            && charge(t2, u102, "C-A1", QDate(2024, 1, 15), 50) && rent(t1, u101, "R-B1", QDate(2024, 2, 1), 800)
            && rent(t1, u101, "R-B0", QDate(), 600) && rent(t1, u101, "X-1", QDate(2024, 1, 20), 100)
            && charge(t1, u101, "X-1", QDate(2024, 1, 20), 100) && rent(t1, u9, "R-B2", QDate(2024, 1, 25), 400)
            && rent(t3, u7, "R-C1", QDate(2024, 1, 1), 800) && charge(t4, u1, "C-D1", QDate(2024, 3, 1), 50)
            && rent(t5, u5, "R-O1", QDate(2024, 1, 10), 300);
    }

    // The order matters, since the documents refer to the tenants and units stored by people(); if
    // that fails, no document is tried.
    bool fill() { return people() && documents(); }
};

// The numbers alone, for comparing with a written list. The two X-1 rows look the same here, so a
// swap between them goes unnoticed; identities() is for that.
QStringList listedInvoices(const QVector<ArrearsRow> &rows)
{
    QStringList list;
    for (const ArrearsRow &r : rows)
        list << r.Invoice;
    return list;
}

// Each row told apart from the rest: its number, its kind and its tenant.
QStringList identities(const QVector<ArrearsRow> &rows)
{
    // The rent and the charge X-1 of T1 differ by the type in the middle, so a row lost or
    // repeated where the list is cut changes the result.
    QStringList list;
    for (const ArrearsRow &r : rows)
        list << QStringLiteral("%1 %2 %3").arg(r.Invoice, r.Type).arg(r.TentID);
    return list;
}

// Text as the lists sort it: A-Z as a-z, every other character as it is.
QString folded(QString text)
{
    // Changes the 26 ASCII letters by code, for example 'O' 79 to 'o' 111, and so does not depend
    // on any locale. QString::toLower would also change accented letters, which the lists leave as
    // they are.
    for (QChar &c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return text;
}

// What an order sorts on, as the list shows it; an empty text or date comes before any other.
std::tuple<qint64, QString, QString, QString, QString, QString> shownKey(int order, ArrearsRow r)
{
    // r is a copy, so folding its texts leaves the caller's rows as read. The invoice number is
    // not folded and compares by its exact characters.
    for (QString *text : {&r.TenantNumber, &r.LastName, &r.FirstName, &r.Name, &r.UnitNumber})
        *text = folded(*text);
    // ISO dates compare as text in calendar order: "2024-01-20" comes before "2024-02-01". A
    // missing date becomes an empty text and so sorts first.
    const QString date = r.InvDate.isValid() ? r.InvDate.toString(Qt::ISODate) : QString();
    // Tuples compare from left to right, so each field only settles ties in those before it.
    // Places an order does not use hold the same value in every row and never decide.
    switch (order) {
    case ByAmount:
        // Negated so that the largest debt comes first: 800 gives -8000000, which is less than the
        // -6000000 of 600. Equal amounts then go by date, so R-C1 of 1 January precedes R-B1 of 1
        // February.
        return {-r.AmtOutstanding.raw(), date, r.Invoice, {}, {}, {}};
    case ByNumber:
        return {0, r.TenantNumber, date, r.Invoice, {}, {}};
    case ByName:
        // The tenant number after the names keeps two people of one name apart: the documents of
        // T2 come together before those of T3, though both are Boateng Kwame.
        return {0, r.LastName, r.FirstName, r.TenantNumber, date, r.Invoice};
    case ByProperty:
        return {0, r.Name, r.UnitNumber, date, r.Invoice, {}};
    default:
        return {0, date, r.Invoice, {}, {}, {}};
    }
}

// The order a list is in, judged by what it shows; empty when it is sorted.
QString unsorted(int order, const QVector<ArrearsRow> &rows)
{
    // Comparing neighbours is enough, because the key order is transitive. Equal keys pass, as
    // with the two X-1 rows, and a list of no rows or one row counts as sorted.
    for (int i = 1; i < rows.size(); ++i)
        if (shownKey(order, rows[i]) < shownKey(order, rows[i - 1]))
            return QStringLiteral("%1: %2 before %3").arg(arrearsOrders().value(order), rows[i - 1].Invoice, rows[i].Invoice);
    return {};
}

// Every order sorted by what it shows, and every copy right.
QString orderProblem(data::Connection &c)
{
    // The copies are checked first, since a wrong copy explains a wrong order and gives the more
    // useful message.
    const QStringList wrong = wrongSortKeys(c);
    if (!wrong.isEmpty())
        return wrong.join(QStringLiteral("; "));
    // Stops at the first order that fails and returns its message; an empty result means that all
    // five were read and found sorted.
    for (int order = ByDate; order <= ByProperty; ++order) {
        QVector<ArrearsRow> rows;
        if (!readArrears(c, order, &rows))
            return QStringLiteral("the list cannot be read: ") + errorText(c);
        const QString problem = unsorted(order, rows);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

}

using namespace arrearsorders;

// Qt Test runs each private slot as a test, once for each row of the slot with the same name and
// the ending _data. Each run opens and fills a database of its own, so tests do not see each
// other's changes.
class TestArrearsOrders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each order as the office has always had it, ties settled by date and number, and empty
    // names and dates first.
    void everyOrderWithTiesAndEmptyValues_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        // The lists are written out by hand, so they check the sort without using shownKey(). By
        // date, for example, R-A1 and R-B1 are both of 1 February and fall back to their numbers,
        // while the undated R-B0 leads.
        const QList<std::pair<int, QStringList>> orders = {
            {ByDate, {"R-B0", "R-C1", "R-O1", "C-A1", "X-1", "X-1", "R-B2", "R-A1", "R-B1", "C-D1"}},
            {ByAmount, {"R-C1", "R-B1", "R-B0", "R-A1", "R-B2", "R-O1", "X-1", "X-1", "C-A1", "C-D1"}},
            {ByNumber, {"R-O1", "R-B0", "X-1", "X-1", "R-B2", "R-B1", "C-A1", "R-A1", "R-C1", "C-D1"}},
            {ByName, {"R-O1", "C-D1", "C-A1", "R-A1", "R-C1", "R-B0", "X-1", "X-1", "R-B2", "R-B1"}},
            {ByProperty, {"R-O1", "C-D1", "R-C1", "R-B2", "R-B0", "X-1", "X-1", "R-B1", "C-A1", "R-A1"}},
        };
        // One run for each backend and order, named after both, so a failure tells which list on
        // which database went wrong.
        for (const QString &backend : TestDatabase::backends())
            for (const auto &[order, expected] : orders)
                QTest::newRow(qPrintable(backend + QLatin1Char(' ') + arrearsOrders().value(order))) << backend << order << expected;
    }
    void everyOrderWithTiesAndEmptyValues()
    {
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        DBTEST_OPEN(db);
        OrdersCompany co(conn);
        QVERIFY2(co.fill(), qPrintable(errorText(conn)));
        QVector<ArrearsRow> rows;
        QVERIFY(readArrears(conn, order, &rows));
        QCOMPARE(listedInvoices(rows), expected);
        // The document without a tenancy row shows no names; the one left part paid, what is left.
        const auto row = [&rows](const char *number) -> const ArrearsRow * {
            // Gives the first row with that number, which is enough for numbers that occur once.
            // The pointer leads into rows and holds until rows is read again.
            const auto it = std::find_if(rows.cbegin(), rows.cend(), [number](const ArrearsRow &r) { return r.Invoice == QLatin1String(number); });
            return it == rows.cend() ? nullptr : &*it;
        };
        const ArrearsRow *orphan = row("R-O1"), *part = row("R-A1"), *noLastName = row("C-D1");
        QVERIFY(orphan && part && noLastName);
        // Even the tenant number is empty, although T5 has one in its tenant row: the list takes
        // it by way of the tenancy. TentID comes from the document itself and is still there.
        QVERIFY(orphan->TenantNumber.isEmpty() && orphan->LastName.isEmpty() && orphan->Name.isEmpty());
        QCOMPARE(orphan->TentID, co.t5);
        QCOMPARE(part->AmtOutstanding.raw(), raw(600));
        QCOMPARE(noLastName->FirstName, QStringLiteral("Sam"));
        QVERIFY(noLastName->LastName.isEmpty());
    }

    // A list read in two parts, cut anywhere, is the whole list, each row once and in its place.
    void everyOrderReadsTheSameRowsInParts_data() { TestDatabase::addBackendData(); }
    void everyOrderReadsTheSameRowsInParts()
    {
        DBTEST_OPEN(db);
        OrdersCompany co(conn);
        QVERIFY2(co.fill(), qPrintable(errorText(conn)));
        for (int order = ByDate; order <= ByProperty; ++order) {
            QVector<ArrearsRow> whole;
            QVERIFY(readArrears(conn, order, &whole));
            // Eleven documents less the paid R-P. Without this check an empty list would skip the
            // loop over the cuts and pass.
            QCOMPARE(whole.size(), 10);
            // The cuts run from 1 to 9, so neither part is empty and there is always more after
            // the first. Some fall between rows that tie, such as the two X-1, where an order left
            // open could repeat one row and drop the other.
            for (int cut = 1; cut < whole.size(); ++cut) {
                QVector<ArrearsRow> first, rest;
                bool more = false;
                QVERIFY(readArrears(conn, order, &first, cut, &more));
                QVERIFY(more);
                // A limit of 0 reads to the end, and the last argument is the number of rows to
                // pass over.
                QVERIFY(readArrears(conn, order, &rest, 0, nullptr, cut));
                QCOMPARE(identities(first) + identities(rest), identities(whole));
            }
        }
    }

    // The orders by tenant, name and property stay right whatever writes a document, a tenancy
    // or what a tenancy names.
    void theOrdersFollowEveryWriter_data() { TestDatabase::addBackendData(); }
    void theOrdersFollowEveryWriter()
    {
        DBTEST_OPEN(db);
        OrdersCompany co(conn);
        QVERIFY2(co.fill(), qPrintable(errorText(conn)));
        // A baseline: a fault that is there before any change must not be blamed on the first
        // step.
        QCOMPARE(orderProblem(conn), QString());
        const auto sql = [&conn](const char *statement, const QVariantList &values) {
            return exec(conn, QString::fromLatin1(statement), values);
        };
        // These live outside the steps because one step sets them and a later one uses them: moved
        // is the rent of the first step, orphanTenancy the row that is deleted near the end.
        int moved = 0;
        int orphanTenancy = 0;
        int unit3 = 0;
        struct Step
        {
            const char *what;
            std::function<bool()> change;
        };
        // The steps build on each other and must run in this order. They capture by reference, so
        // each sees the ids as they stand when it runs, not as they were when the list was made.
        const QList<Step> steps = {
            {"a rent written", [&] { return (moved = co.rent(co.t3, co.u7, "R-C2", QDate(2024, 2, 1), 70)) > 0; }},
            {"a charge written", [&] { return co.charge(co.t4, co.u1, "C-D2", QDate(2024, 2, 2), 20) > 0; }},
            {"a document moved to another tenancy",
             [&] { return sql("UPDATE [Rents] SET [Tenant_ID] = ?, [Unit_ID] = ? WHERE [ID] = ?;", {co.t1, co.u9, moved}); }},
            {"a tenancy written for documents that had none",
             [&] { return (orphanTenancy = tenancy(conn, co.t5, co.u5, co.applicantT1)) > 0; }},
            {"the tenant renumbered", [&] { return sql("UPDATE [Tenant] SET [TenantNumber] = 'T0' WHERE [ID] = ?;", {co.t3}); }},
            {"a contact renamed", [&] { return sql("UPDATE [Contact] SET [LastName] = 'Adams' WHERE [ID] = ?;", {co.okafor}); }},
            {"a last name emptied", [&] { return sql("UPDATE [Contact] SET [LastName] = NULL WHERE [ID] = ?;", {co.boateng}); }},
            {"an applicant given another contact",
             [&] { return sql("UPDATE [Applicant] SET [Contact_ID] = ? WHERE [ID] = ?;", {co.boateng, co.applicantT1}); }},
            {"a unit renumbered", [&] { return sql("UPDATE [Unit] SET [UnitNumber] = '0' WHERE [ID] = ?;", {co.u102}); }},
            {"a unit moved to another property",
             [&] { return sql("UPDATE [Unit] SET [Property_ID] = ? WHERE [ID] = ?;", {co.nameless, co.u7}); }},
            {"a property renamed", [&] { return sql("UPDATE [Property] SET [Name] = 'Aspen Way' WHERE [ID] = ?;", {co.maple1}); }},
            {"a tenancy moved to another unit", [&] {
                 unit3 = unit(conn, co.maple1, QStringLiteral("3"));
                 // Only the tenancy row changes here; the statement does not touch the Unit_ID of
                 // T4's charges, which still name unit 1.
                 return unit3 > 0 && sql("UPDATE [TenantUnit] SET [Unit_ID] = ? WHERE [Tenant_ID] = ? AND [Unit_ID] = ?;",
                                         {unit3, co.t4, co.u1});
             }},
            {"a tenancy removed", [&] { return sql("DELETE FROM [TenantUnit] WHERE [ID] = ?;", {orphanTenancy}); }},
            {"copies written by hand",
             [&] { return sql("UPDATE [Rents] SET [SortLastName] = 'Zed', [SortUnitNumber] = NULL WHERE [Tenant_ID] = ?;", {co.t1}); }},
            {"a charge moved", [&] {
                 return sql("UPDATE [Charges] SET [Tenant_ID] = ?, [Unit_ID] = ? WHERE [ChargeNum] = 'C-A1';", {co.t3, co.u7});
             }},
        };
        for (const Step &step : steps) {
            QVERIFY2(step.change(), qPrintable(QLatin1String(step.what) + QLatin1String(": ") + errorText(conn)));
            // Checked after each step and not once at the end, since a later write to the same
            // rows could put an earlier wrong copy right.
            const QString problem = orderProblem(conn);
            QVERIFY2(problem.isEmpty(), qPrintable(QLatin1String(step.what) + QLatin1String(": ") + problem));
        }
        // What the office sees after it all.
        QVector<ArrearsRow> rows;
        // With its tenancy deleted again, R-O1 has no names and sorts before everyone else.
        QVERIFY(readArrears(conn, ByName, &rows));
        QCOMPARE(rows.first().Invoice, QStringLiteral("R-O1"));
        QVERIFY(readArrears(conn, ByNumber, &rows));
        // Rows without a tenant number come first in this order, so they are passed over. The
        // first number left is T0, which T3 was given above and which now precedes T1.
        const auto numbered = std::find_if(rows.cbegin(), rows.cend(), [](const ArrearsRow &r) { return !r.TenantNumber.isEmpty(); });
        QVERIFY(numbered != rows.cend());
        QCOMPARE(numbered->TenantNumber, QStringLiteral("T0"));
    }

    // The names change with the write that changes them, in its transaction: another
    // workstation sees the old order until it is committed, and a rollback keeps it.
    void aRenameOrdersTheListWhenItIsCommitted_data() { TestDatabase::addBackendData(); }
    void aRenameOrdersTheListWhenItIsCommitted()
    {
        DBTEST_OPEN(db);
        OrdersCompany co(conn);
        QVERIFY2(co.fill(), qPrintable(errorText(conn)));
        data::Connection other;
        QVERIFY(db.openAnother(other));
        // The third place shows the change best: R-O1 and C-D1 have no last name and keep the
        // first two. A failed read gives a text that matches no invoice.
        const auto thirdByName = [](data::Connection &c) {
            QVector<ArrearsRow> rows;
            return readArrears(c, ByName, &rows) && rows.size() > 2 ? rows.at(2).Invoice : QStringLiteral("(unread)");
        };
        QCOMPARE(thirdByName(other), QStringLiteral("C-A1"));
        // The rollback goes first. If it left anything behind, the second pass would find the
        // other connection already showing R-B0 at its check before the commit.
        for (const bool commit : {false, true}) {
            // Leaving the loop body without commit() undoes the rename, so the guard has to live
            // inside the loop.
            data::Transaction guard(conn);
            QVERIFY(exec(conn, QStringLiteral("UPDATE [Contact] SET [LastName] = 'Adams' WHERE [ID] = ?;"), {co.okafor}));
            // "adams" sorts before "boateng", so the documents of T1 move up and the undated R-B0
            // leads them. The writing connection sees this at once.
            QCOMPARE(thirdByName(conn), QStringLiteral("R-B0"));
            QCOMPARE(thirdByName(other), QStringLiteral("C-A1"));
            if (commit)
                QVERIFY(guard.commit());
        }
        QCOMPARE(thirdByName(other), QStringLiteral("R-B0"));
        QCOMPARE(orderProblem(conn), QString());
    }

    // A month's rents and charges written at one workstation, a transaction of them after
    // another, while another workstation renames the tenants and their properties one by one:
    // every copy ends equal to the names, whether the program's writers set them (the rents a
    // block at a time, as the rent run writes them, the charges one by one) or a plain INSERT
    // leaves them to the database.
    void copiesHoldWhileAnotherWorkstationRenames_data()
    {
        QTest::addColumn<bool>("writers");
        QTest::newRow("document writers") << true;
        QTest::newRow("plain insert") << false;
    }
    void copiesHoldWhileAnotherWorkstationRenames()
    {
        // The test needs two connections writing at the same time, so it names its one backend
        // itself instead of taking a row for each.
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            QSKIP("needs a database server that two workstations write at once");
        QFETCH(bool, writers);
        TestDatabase db(QStringLiteral("postgresql"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        const int tenancies = 12;
        QList<std::pair<int, int>> let;
        QList<int> contacts, properties;
        for (int i = 0; i < tenancies; ++i) {
            properties << dbtest::property(conn, QStringLiteral("P%1").arg(i));
            const int unitId = unit(conn, properties.last(), QStringLiteral("1"));
            contacts << contact(conn, QStringLiteral("Name %1").arg(i), QStringLiteral("Pat"));
            const int tenantId = tenant(conn, QStringLiteral("T%1").arg(i));
            QVERIFY(tenancy(conn, tenantId, unitId, applicant(conn, QStringLiteral("A%1").arg(i), contacts.last())) > 0);
            // Tenant and unit are kept as a pair because a document must name both to belong to
            // the tenancy.
            let << std::pair<int, int>(tenantId, unitId);
        }
        // Two renames for each tenancy, one of the contact and one of the property: 24 rounds for
        // 12 tenancies.
        const int rounds = 2 * tenancies;
        // Writes one rent and one charge for each tenancy and returns false at the first failure.
        // Round and tenant id together make the number, so no two rounds write the same one.
        const auto writeDocuments = [&let, writers](data::Connection &c, int round) {
            if (writers) {
                QVector<RentRecord> rents;
                for (const auto &[tenantId, unitId] : let) {
                    const QString number = QStringLiteral("W-%1-%2").arg(round).arg(tenantId);
                    rents.append({0, tenantId, unitId, 0, number, QDate(2024, 3, 1), QDate(2024, 3, 1),
                                  Currency::fromRaw(raw(100)), QString()});
                    ChargeRecord charge{0, tenantId, unitId, 0, number, QDate(2024, 3, 2), QDate(2024, 3, 2),
                                        Currency::fromRaw(raw(10)), QString()};
                    if (!insertCharge(c, charge, QStringLiteral("W")))
                        return false;
                }
                // The charges were stored one by one in the loop; the rents collected there go in
                // together here, within the same round.
                return insertRents(c, rents, QStringLiteral("W"));
            }
            for (const auto &[tenantId, unitId] : let) {
                const QString number = QStringLiteral("W-%1-%2").arg(round).arg(tenantId);
                const QVariantMap rent = {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                                          {QStringLiteral("RentNum"), number}, {QStringLiteral("RentDate"), QDate(2024, 3, 1)},
                                          {QStringLiteral("Amount"), raw(100)}};
                const QVariantMap charge = {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                                            {QStringLiteral("ChargeNum"), number}, {QStringLiteral("ChargeDate"), QDate(2024, 3, 2)},
                                            {QStringLiteral("Amount"), raw(10)}};
                if (insertRow(c, QStringLiteral("Rents"), rent) <= 0 || insertRow(c, QStringLiteral("Charges"), charge) <= 0)
                    return false;
            }
            return true;
        };
        // Each round is one call of heldWrite, so its 12 rents and 12 charges are written inside
        // the same held write.
        Workstation documents(db.connectionString(), rounds, [&writeDocuments](data::Connection &c, int round) {
            return heldWrite(c, [&] { return writeDocuments(c, round); }, 2);
        });
        // Each tenant and property once, so that no later rename rewrites what an earlier one missed.
        Workstation renames(db.connectionString(), rounds, [&contacts, &properties](data::Connection &c, int round) {
            // Rounds 0 and 1 give 0, rounds 2 and 3 give 1, and so on to 11: the even round
            // renames the contact, the odd one the property.
            const int i = round / 2;
            return heldWrite(c, [&] {
                return round % 2 == 0
                    ? exec(c, QStringLiteral("UPDATE [Contact] SET [LastName] = ? WHERE [ID] = ?;"),
                           {QStringLiteral("Renamed %1").arg(i), contacts.at(i)})
                    : exec(c, QStringLiteral("UPDATE [Property] SET [Name] = ? WHERE [ID] = ?;"),
                           {QStringLiteral("Court %1").arg(i), properties.at(i)});
            }, 2);
        });
        documents.start();
        // A short head start for the documents, so that the renames begin while rows are being
        // written.
        QThread::msleep(20);
        renames.start();
        // Both must have finished before the failures are read and the rows counted. The limit of
        // two minutes turns a deadlock into a failed test.
        QVERIFY(documents.wait(120000) && renames.wait(120000));
        QCOMPARE(documents.failure(), QString());
        QCOMPARE(renames.failure(), QString());
        // 24 rounds of 12 rents make 288. The count shows that no round was lost, without which
        // correct copies would prove little.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Rents];")).toInt(), rounds * tenancies);
        const QStringList wrong = wrongSortKeys(conn);
        // Names the first four and the total, since several hundred documents could be wrong at
        // once.
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 copies wrong: ").arg(wrong.size()) + wrong.mid(0, 4).join(QStringLiteral("; "))));
    }

    // A company stored before the documents kept their tenancy's names gets them as it is
    // upgraded, and its list keeps every row in every order.
    void anUpgradedCompanyKeepsItsOrders_data() { TestDatabase::addBackendData(); }
    void anUpgradedCompanyKeepsItsOrders()
    {
        QFETCH(QString, backend);
        // The company is filled while the database still has its older layout, so the upgrade
        // finds documents already stored and has to work out their copies itself.
        TestDatabase db(backend, 339);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        OrdersCompany co(conn);
        QVERIFY2(co.fill(), qPrintable(errorText(conn)));

        // conn was taken before this call and is used after it, so reopen() has to leave the same
        // Connection object in place.
        QVERIFY2(db.reopen(), qPrintable(db.problem()));
        QCOMPARE(orderProblem(conn), QString());
        QVector<ArrearsRow> rows;
        QVERIFY(readArrears(conn, ByProperty, &rows));
        // The same list as the ByProperty row of the first test; a change to the company's
        // documents has to be made in both.
        QCOMPARE(listedInvoices(rows), QStringList({"R-O1", "C-D1", "R-C1", "R-B2", "R-B0", "X-1", "X-1", "R-B1", "C-A1", "R-A1"}));
    }
};

// Q_OBJECT stands in a .cpp file, so the moc output is included below, after the class it
// describes.
TENMORA_TEST(TestArrearsOrders)
#include "tst_ArrearsOrders.moc"
