/*
 * Checks that a schema upgrade leaves the [PaymentListRows] view's output unchanged. Each test row
 * opens a database held at an old schema step, writes one payment in the state its case describes
 * beside a neighbour's payment, and reads the whole view. The database is then reopened at a later
 * step and the view read again; both readings must agree in rows, order, column names, values and
 * types. Finally the case's own payment is looked up by its ID and seven of its columns are
 * compared with values written out by hand.
 */
#include "tests/lists/ListCompany.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

// Named, not anonymous: the area's tests are built as one unit.
namespace paymentlistrows {

// The last schema step before the payments list's joins were grouped.
constexpr int ChainOfJoinsStep = 399;

// The payments written here share this date, so the list's second sort key, the payment number,
// decides their order: PAY-0, PAY-1, PAY-2.
const QDate Paid(2024, 3, 12);

// One payment in the state a case describes, beside a neighbour of the other tenancy;
// gives the payment's ID.
using Make = int (*)(ListCompany &co);

struct Case
{
    const char *name;
    // Returns 0 when any step of the set-up fails, which the test reports as a failure. A plain
    // function pointer, so the lambdas in the table cannot capture anything; all they need comes
    // through co.
    Make make;
    // TenantNumber, LastName, FirstName, Phone1, Name, UnitNumber, Code; "-" is Null.
    QStringList lookups;
};

// A negative type, the default, stands for the company's cheque type. 0 is passed on as it is,
// which is how the case without a payment type is made.
int payT1(ListCompany &co, int type = -1)
{
    return co.payment(co.t1, QStringLiteral("PAY-1"), Paid, "100", type < 0 ? co.cheque : type);
}

// A tenancy of the tenant at another unit of a property of its own, the household's contact
// taken under a new name; gives the unit.
int laterTenancy(ListCompany &co)
{
    // The dbtest:: prefix is needed because each local hides the function of the same name from
    // its own initialiser onwards.
    const int property = dbtest::property(co.c, QStringLiteral("P3"));
    const int unit = dbtest::unit(co.c, property, QStringLiteral("103"));
    const int contact = dbtest::contact(co.c, QStringLiteral("Okafor-Mensah"), QStringLiteral("Ada"));
    const int applicant = dbtest::applicant(co.c, QStringLiteral("A3"), contact);
    return tenancy(co.c, co.t1.tenantId, unit, applicant) > 0 ? unit : 0;
}

const QList<Case> &cases()
{
    static const QString phone = QStringLiteral("(519) 555-0101");
    // Static, so the references the test takes to an entry stay valid and an index means the same
    // case in the data function and in the test.
    static const QList<Case> all = {
        {"every lookup found", [](ListCompany &co) { return payT1(co); },
         {"T1", "Okafor", "Ada", phone, "Maple Court P1", "101", "CHQ"}},
        {"a tenant with an empty number",
         [](ListCompany &co) {
             return exec(co.c, QStringLiteral("UPDATE [Tenant] SET [TenantNumber] = '' WHERE [ID] = ?;"), {co.t1.tenantId})
                 ? payT1(co) : 0;
         },
         {"", "Okafor", "Ada", phone, "Maple Court P1", "101", "CHQ"}},
        {"a contact without names or phone",
         [](ListCompany &co) {
             // Null and the empty string are both written so that the view must keep them apart:
             // the last name and phone come out as "-", the first name as "".
             return exec(co.c,
                         QStringLiteral("UPDATE [Contact] SET [LastName] = NULL, [FirstName] = '', [Phone1] = NULL "
                                        "WHERE [ID] = ?;"),
                         {co.t1.contactId})
                 ? payT1(co) : 0;
         },
         {"T1", "-", "", "-", "Maple Court P1", "101", "CHQ"}},
        {"a unit with an empty number in a property without a name",
         [](ListCompany &co) {
             return exec(co.c, QStringLiteral("UPDATE [Unit] SET [UnitNumber] = '' WHERE [ID] = ?;"), {co.t1.unitId})
                     && exec(co.c, QStringLiteral("UPDATE [Property] SET [Name] = NULL WHERE [ID] = ?;"), {co.t1.propertyId})
                 ? payT1(co) : 0;
         },
         {"T1", "Okafor", "Ada", phone, "-", "", "CHQ"}},
        {"a payment whose tenancy has no row",
         [](ListCompany &co) {
             // The first tenant paired with the second tenancy's unit. Both rows exist but no
             // tenancy joins them, so the six lookups that go through the tenancy are Null while
             // the payment type is still found.
             dbtest::Tenancy none = co.t1;
             none.unitId = co.t2.unitId;
             return co.payment(none, QStringLiteral("PAY-1"), Paid, "100", co.cheque);
         },
         {"-", "-", "-", "-", "-", "-", "CHQ"}},
        {"the earlier tenancy of a tenant who moved",
         [](ListCompany &co) { return laterTenancy(co) ? payT1(co) : 0; },
         {"T1", "Okafor", "Ada", phone, "Maple Court P1", "101", "CHQ"}},
        {"the later tenancy of a tenant who moved",
         [](ListCompany &co) {
             // Only the unit changes in the copy; the tenant stays the same. The expected P3, 103
             // and Okafor-Mensah therefore show that the unit takes part in choosing the tenancy.
             dbtest::Tenancy later = co.t1;
             later.unitId = laterTenancy(co);
             return later.unitId ? co.payment(later, QStringLiteral("PAY-1"), Paid, "100", co.cheque) : 0;
         },
         {"T1", "Okafor-Mensah", "Ada", phone, "Maple Court P3", "103", "CHQ"}},
        {"the earlier tenant of a unit let again",
         [](ListCompany &co) {
             // The counterpart of the moved tenant: one unit, two tenants. T3 also gets a payment
             // on the same day, so a lookup by unit alone would mix Mensah into the row of T1 or
             // list a payment twice.
             const int contact = dbtest::contact(co.c, QStringLiteral("Mensah"), QStringLiteral("Kofi"));
             dbtest::Tenancy next = co.t1;
             next.tenantId = dbtest::tenant(co.c, QStringLiteral("T3"));
             if (tenancy(co.c, next.tenantId, co.t1.unitId, dbtest::applicant(co.c, QStringLiteral("A4"), contact)) <= 0
                 || !co.payment(next, QStringLiteral("PAY-2"), Paid, "100", co.cash))
                 return 0;
             return payT1(co);
         },
         {"T1", "Okafor", "Ada", phone, "Maple Court P1", "101", "CHQ"}},
        {"a payment type deleted since",
         [](ListCompany &co) {
             // The payment must be written before the type is deleted, so that it is left naming a
             // type that has no row.
             const int id = payT1(co);
             return exec(co.c, QStringLiteral("DELETE FROM [PaymentType] WHERE [ID] = ?;"), {co.cheque}) ? id : 0;
         },
         {"T1", "Okafor", "Ada", phone, "Maple Court P1", "101", "-"}},
        {"no payment type", [](ListCompany &co) { return payT1(co, 0); },
         {"T1", "Okafor", "Ada", phone, "Maple Court P1", "101", "-"}},
        {"a payment type without a code",
         [](ListCompany &co) {
             return exec(co.c, QStringLiteral("UPDATE [PaymentType] SET [Code] = NULL WHERE [ID] = ?;"), {co.cheque})
                 ? payT1(co) : 0;
         },
         {"T1", "Okafor", "Ada", phone, "Maple Court P1", "101", "-"}},
        {"a payment that spends a credit note",
         [](ListCompany &co) {
             // Paid in cash, unlike most cases, so CASH is expected. The payment must still be
             // listed once although it is tied to a credit note.
             const int note = co.creditNote(co.t1, QStringLiteral("CN-1"), Paid, "100", true);
             const int id = payT1(co, co.cash);
             return note && spends(co.c, id, 0, note) ? id : 0;
         },
         {"T1", "Okafor", "Ada", phone, "Maple Court P1", "101", "CASH"}},
        {"a payment that spends a prepayment",
         [](ListCompany &co) {
             // Dated nine days before the payment, 3 March 2024.
             const int prepayment = co.prepayment(co.t1, QStringLiteral("PRE-1"), Paid.addDays(-9), "100", co.cheque, true);
             const int id = payT1(co);
             return prepayment && spends(co.c, id, prepayment, 0) ? id : 0;
         },
         {"T1", "Okafor", "Ada", phone, "Maple Court P1", "101", "CHQ"}},
        {"an exported, printed payment without payor or comment",
         [](ListCompany &co) {
             const int id = co.payment(co.t1, QStringLiteral("PAY-1"), Paid, "100", co.cheque, 5);
             // None of the seven lookups shows these columns, so only the comparison of the two
             // full readings can notice a change in them.
             return exec(co.c,
                         QStringLiteral("UPDATE [Payments] SET [Printed] = 1, [Payor] = NULL, [Comment] = NULL WHERE [ID] = ?;"),
                         {id})
                 ? id : 0;
         },
         {"T1", "Okafor", "Ada", phone, "Maple Court P1", "101", "CHQ"}},
    };
    return all;
}

// Keeps Null visible as "-", where toString() alone would make it look like an empty string.
QString shown(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("-") : value.toString();
}

// Every row of the list's view in the list's order, each column as "name=value (type)".
QStringList listed(data::Connection &c, bool *ok)
{
    // Callers must check ok before using the list: two failed readings could both be empty and
    // compare as equal.
    data::Recordset rows =
        c.query(QStringLiteral("SELECT * FROM [PaymentListRows] ORDER BY [PayDate], [PaymentNum];"), {}, ok);
    QStringList out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList columns;
        // Columns are taken by position with their names and types, so a column that is added,
        // dropped, moved or given another type changes the text even where its value is the same.
        for (int i = 0; i < rows.fieldCount(); ++i) {
            const QVariant value = rows.field(i).value();
            columns << QStringLiteral("%1=%2 (%3)")
                           .arg(rows.fieldName(i), shown(value), QLatin1String(value.metaType().name()));
        }
        out << columns.join(QStringLiteral(", "));
    }
    return out;
}

}

using namespace paymentlistrows;

class TestPaymentListRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The payments list's view, once the server is given its joins grouped, lists every row
    // and column the chain of outer joins gave, Null for Null and in the same order, whatever
    // each lookup finds or misses; and each lookup gives what the tenancy it names holds.
    void theListShowsWhatTheChainOfJoinsShowed_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("which");
        for (const QString &backend : TestDatabase::backends()) {
            // The case travels as its index into cases(), giving one test row for each pair of
            // backend and case.
            for (int i = 0; i < cases().size(); ++i)
                QTest::addRow("%s: %s", qPrintable(backend), cases().at(i).name) << backend << i;
        }
    }
    void theListShowsWhatTheChainOfJoinsShowed()
    {
        QFETCH(QString, backend);
        QFETCH(int, which);
        const Case &c = cases().at(which);
        // Stops the schema at the old step, so the first reading comes from the view as it was
        // then.
        TestDatabase db(backend, ChainOfJoinsStep);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        ListCompany co(conn);
        QVERIFY(co.fill());
        // The neighbour's payment sorts ahead of the case's, so the compared lists hold more than
        // the row under test.
        QVERIFY(co.payment(co.t2, QStringLiteral("PAY-0"), Paid, "250.75", co.cash));
        const int id = c.make(co);
        QVERIFY2(id > 0, qPrintable(errorText(conn)));
        bool ok = false;
        // Has to be read before reopen(), which moves the schema on.
        const QStringList before = listed(conn, &ok);
        QVERIFY2(ok, qPrintable(errorText(conn)));

        QVERIFY2(db.reopen(), qPrintable(db.problem()));
        // Without this, a database still at the old step would be compared with itself and pass.
        QVERIFY(conn.schemaVersion() > ChainOfJoinsStep);
        const QStringList after = listed(conn, &ok);
        QVERIFY2(ok, qPrintable(errorText(conn)));
        QCOMPARE(after, before);

        // Equal readings could still be equally wrong, so the row is also held against the
        // expected lookups. A single record shows that no join matched twice.
        data::Recordset row = conn.query(QStringLiteral("SELECT * FROM [PaymentListRows] WHERE [ID] = ?;"), {id}, &ok);
        QVERIFY(ok);
        QCOMPARE(row.recordCount(), 1);
        row.moveFirst();
        QStringList lookups;
        // The order must match that of Case::lookups, since the two lists are compared by
        // position.
        for (const char *column : {"TenantNumber", "LastName", "FirstName", "Phone1", "Name", "UnitNumber", "Code"})
            lookups << shown(row[QLatin1String(column)].value());
        QCOMPARE(lookups, c.lookups);
    }
};

TENMORA_TEST(TestPaymentListRows)
#include "tst_PaymentListRows.moc"
