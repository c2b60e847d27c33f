/*
 * Exercises loading, command rules, re-division and saving of payments, prepayments, rents,
 * charges and credit notes against a database. Small helpers insert rows and return their keys,
 * loadDocument turns a key set into a DocumentView, and documentCommands derives from that view
 * what may be done with it. Tests that save edit a copy of the view's invoices or fill a
 * DocumentChange, pass it to updateDocument together with the view as loaded, and then read the
 * tables to see what was stored. The order of load and later writes matters: several tests change
 * rows after the load on purpose, so that the view is stale when the update runs. Amounts are
 * written and compared as the raw integers of Currency, dates are set directly in the tables.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/documents/DocumentDetails.h"
#include "program/documents/DocumentWriters.h"

#include "platform/data/LockingTransaction.h"

#include <QDateTime>
#include <QTest>
#include <QThread>

using namespace dbtest;
using namespace documents;

namespace {

// The parse result is dereferenced without a test, so the text must be a plain decimal number such
// as "400" or "-30".
Currency money(const char *text) { return *Currency::fromPlainString(QString::fromLatin1(text)); }
// The integer form in which the Amount columns hold money; inserts and comparisons both go through
// it, so a test can state amounts in decimal text.
qint64 raw(const char *text) { return money(text).raw(); }

// Overwrites one date of an inserted row, because the row helpers take no date. Tests give each
// document its own day, so that a date taken from the wrong row or column shows up in the
// comparison.
void setDate(data::Connection &c, const QString &table, const QString &column, int id, const QDate &date)
{
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // date and the key are bound in the order of the question marks.
    exec(c, QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [ID] = ?;").arg(table, column), {date, id});
}

// Returns the new row's key. A batch of 0 stands for a note in no batch; any other value must be a
// key from batch(), not a batch number.
int creditNote(data::Connection &c, const Tenancy &t, const QString &number, const char *amount, int batch = 0)
{
    return insertRow(c, QStringLiteral("CreditNotes"),
                     {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                      {QStringLiteral("CreditNumber"), number}, {QStringLiteral("Amount"), raw(amount)},
                      {QStringLiteral("APBatch_ID"), batch}});
}

// Returns the new row's key. The payor is fixed, so tests can expect it in the loaded view; a
// typeId of 0 leaves the prepayment without a payment type.
int prepayment(data::Connection &c, const Tenancy &t, const QString &number, const char *amount, int typeId = 0)
{
    return insertRow(c, QStringLiteral("Prepayments"),
                     {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                      {QStringLiteral("PrePayNumber"), number}, {QStringLiteral("Amount"), raw(amount)},
                      {QStringLiteral("PaymentType_ID"), typeId}, {QStringLiteral("Payor"), QStringLiteral("Ada Okafor")}});
}

// Returns the key for the APBatch_ID columns, while a loaded view shows the number: a note saved
// with batch(conn, 44) is expected to show "44".
int batch(data::Connection &c, int number)
{
    return insertRow(c, QStringLiteral("APBatch"), {{QStringLiteral("BaType"), QStringLiteral("Payment Receipt")},
                                                    {QStringLiteral("BaNumber"), number}});
}

// Loads into a fresh view, so nothing of an earlier load can carry over. A failed load is only
// reported as a warning with its place and the database's error; the caller still gets the view
// and must check found itself.
DocumentView load(data::Connection &c, const DocumentKeys &keys)
{
    DocumentView view;
    QString location;
    if (!loadDocument(c, keys, &view, &location))
        qWarning("%s: %s", qPrintable(location), qPrintable(errorText(c)));
    return view;
}

// Reads the stored mark, not a computed one: 1 when the rent is marked paid, 0 when it is not.
int paidOf(data::Connection &c, int rentId)
{
    return scalar(c, QStringLiteral("SELECT [Paid] FROM [Rents] WHERE [ID] = ?;"), {rentId}).toInt();
}

// Reads what one payment applies to one rent, as a raw amount. It looks the row up by both keys,
// so it relies on a payment having at most one allocation per rent.
qint64 detailOf(data::Connection &c, int paymentId, int rentId)
{
    return scalar(c, QStringLiteral("SELECT [AMOUNT] FROM [PaymentDetails] WHERE [Payments_ID] = ? AND [Rents_ID] = ?;"),
                  {paymentId, rentId})
        .toLongLong();
}

// One cell of a procedure's row as text: dates by day, flags as 0 or 1, a null as "null".
QString cell(const data::Recordset &rows, int column)
{
    const data::Field f = rows.field(column);
    // Null is tested before any conversion, so a missing date or amount reads "null" and stays
    // distinct from an empty text or a 0.
    if (f.isNull())
        return QStringLiteral("null");
    const QString name = rows.fieldName(column);
    // The column's name decides how it is read: PayDate, RentDate and PrePayDate all end in Date
    // and come out like 2024-03-04, without a time of day.
    if (name.endsWith(QLatin1String("Date")))
        return f.toDate().toString(Qt::ISODate);
    // Read as a flag and written as a digit, so the expected rows need not know how a backend
    // spells true and false.
    if (name == QLatin1String("Printed"))
        return f.toFlag() ? QStringLiteral("1") : QStringLiteral("0");
    // Numbers come out as their stored digits, so an amount is its raw integer here; trimming
    // removes padding around text values.
    return f.toText().trimmed();
}

// Every row of a payment detail procedure, each as "column=value" cells.
QList<QStringList> detailRows(data::Connection &c, const QString &procedure, int paymentId)
{
    QList<QStringList> result;
    data::Recordset rows;
    // A failed call gives the same empty list as a call without rows. The callers expect at least
    // one row each, so a failure still breaks their comparison, and the warning tells why.
    if (!call(c, procedure, {intArg(QStringLiteral("PID"), paymentId)}, &rows)) {
        qWarning("%s: %s", qPrintable(procedure), qPrintable(errorText(c)));
        return result;
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList cells;
        // The field name is part of the cell and the cells keep the field order, so comparing two
        // lists also checks the procedure's column names and their sequence.
        for (int i = 0; i < rows.fieldCount(); ++i)
            cells << rows.fieldName(i) + QLatin1Char('=') + cell(rows, i);
        result << cells;
    }
    return result;
}

// A receipt of 650.00 paying rent A 400.00 in full and rent B 200.00 of 300.00, and 50.00 of a charge.
struct PaidReceipt
{
    Tenancy t;
    int type = 0;
    int rentA = 0;
    int rentB = 0;
    int chargeId = 0;
    int pay = 0;

    // Builds the tenancy, the documents, the payment and its three allocations, in that order
    // because each later row needs the keys of the earlier ones. Rent A and the charge are created
    // as paid, rent B as unpaid, which matches the amounts: 400.00 of 400.00, 50.00 of 50.00, but
    // 200.00 of 300.00.
    bool make(data::Connection &c)
    {
        t = sampleTenancy(c);
        type = optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"));
        rentA = rent(c, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("400"), 0, true);
        rentB = rent(c, t.tenantId, t.unitId, QStringLiteral("T1-0424"), raw("300"));
        chargeId = charge(c, t.tenantId, t.unitId, QStringLiteral("C-1"), raw("50"), 0, true);
        pay = payment(c, t.tenantId, t.unitId, QStringLiteral("R-1"), raw("650"));
        // The chain stops at the first failure, so the caller's error text belongs to the
        // statement that failed. An allocation lists payment, charge, rent, prepayment, credit
        // note and amount, with 0 for a document it does not name. The order of the three inserts
        // fixes the order of their keys, which other tests rely on.
        return exec(c, QStringLiteral("UPDATE [Payments] SET [PaymentType_ID] = ?, [Payor] = 'Ada Okafor', [Comment] = 'March' "
                                      "WHERE [ID] = ?;"),
                    {type, pay})
            && insertPaymentDetail(c, {pay, 0, rentA, 0, 0, money("400")})
            && insertPaymentDetail(c, {pay, 0, rentB, 0, 0, money("200")})
            && insertPaymentDetail(c, {pay, chargeId, 0, 0, 0, money("50")});
    }
};


// Another workstation's Update of a document, on its own connection.
class UpdatingWorkstation : public QThread
{
public:
    // View and change are taken by value and moved in, so the thread works on its own copies and
    // not on objects of the test that started it.
    UpdatingWorkstation(QString connectionString, DocumentView view, DocumentChange change)
        : view(std::move(view)), change(std::move(change)), m_connectionString(std::move(connectionString))
    {
    }

    // This and the next three members are results written by run(). They may be read once wait()
    // has returned true; before that the thread may still be writing them.
    bool opened = false;
    bool updated = false;
    QString refused;
    Currency applied;
    DocumentView view;
    DocumentChange change;

protected:
    // The connection is a local of run(), so it is created, used and destroyed on this thread and
    // shares no transaction with the test's own connections.
    void run() override
    {
        data::Connection connection;
        // When the connection cannot be opened, updated stays false just as it does after a
        // refusal. Opened is kept apart so that a test can tell the two cases from each other.
        opened = connection.open(m_connectionString);
        QString location;
        if (opened)
            updated = updateDocument(connection, view, change, {}, QStringLiteral("DESK"), &location, &refused, &applied);
    }

private:
    QString m_connectionString;
};

// A rent or charge of 700.00 of the sample tenancy, with its type; its table and key.
struct OwedDocument
{
    // The members are filled by position in owedDocument(), so their order is part of how the
    // struct is used.
    bool isRent = true;
    int id = 0;
    int typeId = 0;         // a payment type for a rent, a charge type for a charge
    QString table() const { return isRent ? QStringLiteral("Rents") : QStringLiteral("Charges"); }
    // The position of the key selects the kind: the third place is a rent, the fourth a charge.
    // The zeros before it matter, because an earlier key that is set would win.
    DocumentKeys keys() const { return isRent ? DocumentKeys{0, 0, id} : DocumentKeys{0, 0, 0, id}; }
    // A payment of that amount saved on the connection, paying this document.
    bool pay(data::Connection &c, const Tenancy &t, const QString &number, const char *amount) const
    {
        const int p = payment(c, t.tenantId, t.unitId, number, raw(amount));
        // The allocation is skipped when the payment could not be inserted. Only the payment and
        // its allocation are written; the document's Paid mark stays as it was, and a test that
        // needs it set must do so itself.
        return p > 0 && allocation(c, p, isRent ? id : 0, isRent ? 0 : id, raw(amount)) > 0;
    }
};

// Gives both kinds the same amount and an unpaid start, so one test body can run for a rent and
// for a charge. The type is created but not assigned to the document; the tests pass it in with
// their change.
OwedDocument owedDocument(data::Connection &c, const Tenancy &t, bool isRent)
{
    OwedDocument d{isRent, 0, 0};
    d.typeId = isRent ? optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"))
                      : optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("MAINT"), QStringLiteral("Maintenance"));
    d.id = isRent ? rent(c, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("700"))
                  : charge(c, t.tenantId, t.unitId, QStringLiteral("C-1"), raw("700"));
    return d;
}
}

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first for its rows. Database tests repeat per backend, either through addBackendData() or
// through rows that carry a backend column beside their own.
class TestDocumentDetails : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Most rows set two keys, so they check precedence and not just recognition: with payment 4
    // and prepayment 5 the payment wins, with rent 6 and charge 7 the rent wins.
    void theFirstKeySetChoosesTheDocument_data()
    {
        QTest::addColumn<int>("pay");
        QTest::addColumn<int>("prepay");
        QTest::addColumn<int>("rentKey");
        QTest::addColumn<int>("chargeKey");
        QTest::addColumn<int>("credit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("payment") << 4 << 5 << 0 << 0 << 0 << int(DocumentKind::Payment) << "Payment Details";
        QTest::newRow("prepayment") << 0 << 5 << 6 << 0 << 0 << int(DocumentKind::Prepayment) << "Prepayment Details";
        QTest::newRow("rent") << 0 << 0 << 6 << 7 << 0 << int(DocumentKind::Rent) << "Rent Details";
        QTest::newRow("charge") << 0 << 0 << 0 << 7 << 8 << int(DocumentKind::Charge) << "Charge Details";
        // A credit note is a kind of its own but shares the caption of a charge, so the caption
        // alone does not identify the kind.
        QTest::newRow("credit note") << 0 << 0 << 0 << 0 << 8 << int(DocumentKind::CreditNote) << "Charge Details";
        QTest::newRow("none") << 0 << 0 << 0 << 0 << 0 << int(DocumentKind::None) << "Document Details";
    }
    void theFirstKeySetChoosesTheDocument()
    {
        QFETCH(int, pay);
        QFETCH(int, prepay);
        QFETCH(int, rentKey);
        QFETCH(int, chargeKey);
        QFETCH(int, credit);
        // The braces fill the keys by position, in the order payment, prepayment, rent, charge,
        // credit note, which is also the order of precedence.
        const DocumentKeys keys{pay, prepay, rentKey, chargeKey, credit};
        // The kind is compared as an int because the data column holds an int; QTEST looks up the
        // expected value in the current row by the column's name.
        QTEST(int(keys.kind()), "kind");
        QTEST(documentCaption(keys.kind()), "caption");
    }

    // Each row describes a view through the few members the commands depend on, followed by the
    // expected Edit, Delete and Print. Null needs its own marker, since several rules treat a Null
    // differently from false or zero.
    void theCommandsFollowTheDocument_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<bool>("applyDocument");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("paid");       // -1 Null
        QTest::addColumn<QString>("outstand"); // empty: Null
        QTest::addColumn<int>("applied");    // -1 Null
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("print");
        const int pay = int(DocumentKind::Payment), pre = int(DocumentKind::Prepayment), rnt = int(DocumentKind::Rent),
                  chg = int(DocumentKind::Charge), cn = int(DocumentKind::CreditNote);
        // An ordinary receipt outside a batch can be edited and printed but not deleted, even with
        // two lines.
        QTest::newRow("receipt") << pay << "" << false << 2 << -1 << "" << -1 << true << false << true;
        // The batch is a single blank here and still counts as none, so the document can be
        // deleted. A payment that applies another document has the opposite rights of a receipt:
        // Delete but no Edit.
        QTest::newRow("apply document") << pay << " " << true << 1 << -1 << "" << -1 << false << true << true;
        // A batch number takes away Edit and leaves Print, so an exported payment can still be
        // printed.
        QTest::newRow("exported payment") << pay << "12" << false << 1 << -1 << "" << -1 << false << false << true;
        QTest::newRow("exported apply document") << pay << "12" << true << 1 << -1 << "" << -1 << false << false << true;
        // For a prepayment the number of lines decides: with none it can be edited and deleted,
        // with one it can be neither. Print is not offered in either case.
        QTest::newRow("prepayment applied to nothing") << pre << "" << false << 0 << -1 << "" << -1 << true << true << false;
        QTest::newRow("prepayment applied") << pre << "" << false << 1 << -1 << "" << -1 << false << false << false;
        QTest::newRow("exported prepayment") << pre << "7" << false << 0 << -1 << "" << -1 << false << false << false;
        // A rent needs both conditions for Edit, an unpaid mark and nothing outstanding. The next
        // rows break one at a time: paid with 0 outstanding, then unpaid with 25 outstanding.
        QTest::newRow("rent unpaid, nothing outstanding") << rnt << "" << false << 0 << 0 << "0" << -1 << true << false << false;
        QTest::newRow("rent paid") << rnt << "" << false << 0 << 1 << "0" << -1 << false << false << false;
        QTest::newRow("rent owing") << rnt << "" << false << 0 << 0 << "25" << -1 << false << false << false;
        // A Null mark does not count as unpaid, so Edit is withheld although nothing is
        // outstanding.
        QTest::newRow("rent with Null paid") << rnt << "" << false << 0 << -1 << "0" << -1 << false << false << false;
        QTest::newRow("exported rent") << rnt << "3" << false << 0 << 0 << "0" << -1 << false << false << false;
        // Unlike a rent, a charge is judged by the outstanding amount alone: it is marked paid
        // here and can still be edited.
        QTest::newRow("charge nothing outstanding") << chg << "" << false << 0 << 1 << "0" << -1 << true << false << false;
        QTest::newRow("charge owing") << chg << "" << false << 0 << 0 << "10" << -1 << false << false << false;
        // A Null outstanding amount is not taken for zero, so the charge cannot be edited.
        QTest::newRow("charge with Null outstanding") << chg << "" << false << 0 << 0 << "" << -1 << false << false << false;
        QTest::newRow("credit note open") << cn << "" << false << 0 << -1 << "" << 0 << true << false << false;
        QTest::newRow("credit note applied") << cn << "" << false << 0 << -1 << "" << 1 << false << false << false;
        // Edit needs a mark that is known to be false; a Null mark blocks it just as a true one
        // does.
        QTest::newRow("credit note Null applied") << cn << "" << false << 0 << -1 << "" << -1 << false << false << false;
    }
    void theCommandsFollowTheDocument()
    {
        QFETCH(int, kind);
        QFETCH(QString, batch);
        QFETCH(bool, applyDocument);
        QFETCH(int, lines);
        QFETCH(int, paid);
        QFETCH(QString, outstand);
        QFETCH(int, applied);
        DocumentView view;
        view.kind = DocumentKind(kind);
        view.found = true;
        view.batch = batch;
        view.applyDocument = applyDocument;
        // The commands look at how many lines there are, so empty ones are enough.
        view.lines.resize(lines);
        // A value of -1 leaves the optional unset, which is how a view represents Null; 0 and 1
        // become false and true. The outstanding and applied members below follow the same idea.
        if (paid >= 0)
            view.paid = paid == 1;
        if (!outstand.isEmpty())
            view.outstand = *Currency::fromPlainString(outstand);
        if (applied >= 0)
            view.applied = applied == 1;
        const DocumentCommands c = documentCommands(view);
        QTEST(c.edit, "edit");
        QTEST(c.remove, "remove");
        QTEST(c.print, "print");
        // The same view, with everything else unchanged, must offer no command once it is marked
        // as not found, so the check on found comes before the rules of the kinds.
        view.found = false;
        const DocumentCommands none = documentCommands(view);
        QVERIFY(!none.edit && !none.remove && !none.print);
    }

    void aReceiptShowsWhatItPaid_data() { TestDatabase::addBackendData(); }
    // The payment gets four allocations: two rents, a charge and a credit note. All four must
    // appear as lines, while only the two rents may be divided again.
    void aReceiptShowsWhatItPaid()
    {
        DBTEST_OPEN(db);
        PaidReceipt r;
        QVERIFY2(r.make(conn), qPrintable(errorText(conn)));
        const int credit = creditNote(conn, r.t, QStringLiteral("CN-1"), "30");
        // A credit note lowers what the receipt had to cover, so its allocation is stored as a
        // negative amount.
        QVERIFY(insertPaymentDetail(conn, {r.pay, 0, 0, 0, credit, money("-30")}));
        setDate(conn, QStringLiteral("Payments"), QStringLiteral("PayDate"), r.pay, QDate(2024, 3, 4));
        setDate(conn, QStringLiteral("Rents"), QStringLiteral("RentDate"), r.rentA, QDate(2024, 3, 1));
        // Rent A gets a rent date and rent B a due date, because the lines show the first and the
        // re-division entries show the second.
        setDate(conn, QStringLiteral("Rents"), QStringLiteral("DueDate"), r.rentB, QDate(2024, 4, 1));

        const DocumentView view = load(conn, {r.pay});
        QVERIFY(view.found);
        QVERIFY(!view.applyDocument);
        QCOMPARE(view.tenantId, r.t.tenantId);
        QCOMPARE(view.number, QStringLiteral("R-1"));
        QCOMPARE(view.date, QDate(2024, 3, 4));
        QCOMPARE(view.typeCaption, QStringLiteral("Payment Type"));
        QCOMPARE(view.type, QStringLiteral("CHQ"));
        QCOMPARE(view.amount, std::optional<Currency>(money("650")));
        QVERIFY(view.batch.isEmpty());
        QCOMPARE(view.payor, QStringLiteral("Ada Okafor"));
        QCOMPARE(view.comment, QStringLiteral("March"));
        QCOMPARE(view.tenantLines.size(), 2);
        QCOMPARE(view.tenantLines[0], (QStringList{QStringLiteral("T1"), QStringLiteral("Ada Okafor"), QStringLiteral("(519) 555-0101")}));
        QCOMPARE(view.tenantLines[1].at(1), QStringLiteral("Maple Court P1 - 101"));

        QCOMPARE(view.lines.size(), 4);
        QCOMPARE(view.lines[0].type, QStringLiteral("Rent"));
        QCOMPARE(view.lines[0].number, QStringLiteral("T1-0324"));
        QCOMPARE(view.lines[0].date, QDate(2024, 3, 1));
        QCOMPARE(view.lines[0].amount, money("400"));
        QCOMPARE(view.lines[2].type, QStringLiteral("Charge"));
        QCOMPARE(view.lines[3].type, QStringLiteral("Credit Note"));
        // Stored as -30.00 but shown without the sign; the type of the line tells that it is a
        // credit.
        QCOMPARE(view.lines[3].amount, money("30"));

        // The re-division lists the two rents and the charge this payment paid, with what
        // each owes apart from this payment.
        QCOMPARE(view.invoices.size(), 2);
        // Rent B is picked by its key, so the test does not depend on the order of the entries.
        // Its outstanding amount of 300.00 leaves this payment out, and taking off the 200.00
        // applied here gives the 100.00 still owed afterwards.
        const InvoiceAllocation &b = view.invoices[0].rentId == r.rentB ? view.invoices[0] : view.invoices[1];
        QCOMPARE(b.applied, money("200"));
        QCOMPARE(b.outstanding, money("300"));
        QCOMPARE(owedAfter(b), money("100"));
        QCOMPARE(b.dueDate, QDate(2024, 4, 1));
        // The charge's 50.00 and the credit note's 30.00 stay as stored: nothing is unapplied.
        QCOMPARE(view.fixedApplied, money("20"));
        // The fixed part is 50.00 for the charge less 30.00 for the credit note, so 20.00. From
        // 650.00 the rents take 400.00 and 200.00, and with the fixed 20.00 gone 30.00 remain.
        QCOMPARE(unappliedOf(view, *view.amount, view.invoices), money("30"));
    }

    void anApplyDocumentShowsTheDocumentItSpent_data() { TestDatabase::addBackendData(); }
    // Covers payments that take their money from a prepayment or a credit note instead of a
    // receipt, and then the spent prepayment itself, which must change its commands because of
    // that.
    void anApplyDocumentShowsTheDocumentItSpent()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int pp = prepayment(conn, t, QStringLiteral("PP-9"), "500");
        const int r = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0524"), raw("300"), 0, true);
        // Inserted directly and not through payment(), because the row needs TransType 1 and the
        // key of the prepayment it spends.
        const int pay = insertRow(conn, QStringLiteral("Payments"),
                                  {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                   {QStringLiteral("PaymentNum"), QStringLiteral("R-2")}, {QStringLiteral("TransType"), 1},
                                   {QStringLiteral("Amount"), raw("300")}, {QStringLiteral("Prepayments_ID"), pp}});
        QVERIFY(insertPaymentDetail(conn, {pay, 0, r, 0, 0, money("300")}));

        DocumentView view = load(conn, {pay});
        QVERIFY(view.applyDocument);
        QCOMPARE(view.typeCaption, QStringLiteral("Applied Document"));
        // The place of the payment type shows the number of the spent document, under the caption
        // checked before it.
        QCOMPARE(view.type, QStringLiteral("PP-9"));
        QCOMPARE(view.amount, std::optional<Currency>(money("300")));
        QCOMPARE(view.lines.size(), 1);
        QCOMPARE(view.lines[0].number, QStringLiteral("T1-0524"));
        // The payment does pay a rent, yet it offers no entries for re-division, which fits that
        // it cannot be edited.
        QVERIFY(view.invoices.isEmpty());
        const DocumentCommands c = documentCommands(view);
        QVERIFY(c.remove && !c.edit && c.print);

        // The prepayment it spent shows the rent, and so offers neither Edit nor Delete.
        view = load(conn, {0, pp});
        QCOMPARE(view.numberCaption, QStringLiteral("Prepayment Number"));
        QCOMPARE(view.number, QStringLiteral("PP-9"));
        QCOMPARE(view.lines.size(), 1);
        QCOMPARE(view.lines[0].type, QStringLiteral("Rent"));
        // The prepayment has no allocation of its own here. Its line comes from the payment that
        // spent it, with the 300.00 that payment applied to the rent.
        QCOMPARE(view.lines[0].amount, money("300"));
        QVERIFY(!documentCommands(view).edit && !documentCommands(view).remove);

        // One that spent a credit note shows its number.
        const int cn = creditNote(conn, t, QStringLiteral("CN-4"), "80");
        // No allocation is added for this payment, so it also covers one with nothing applied: the
        // credit note's number and the amount of 80.00 must still show while the lines stay empty.
        const int pay2 = insertRow(conn, QStringLiteral("Payments"),
                                   {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                    {QStringLiteral("PaymentNum"), QStringLiteral("R-3")}, {QStringLiteral("TransType"), 1},
                                    {QStringLiteral("Amount"), raw("80")}, {QStringLiteral("CreditNotes_ID"), cn}});
        view = load(conn, {pay2});
        QCOMPARE(view.type, QStringLiteral("CN-4"));
        QCOMPARE(view.amount, std::optional<Currency>(money("80")));
        QVERIFY(view.lines.isEmpty());
    }

    // Both payment detail procedures give every column of the payment, its batch and
    // tenancy, and of each document an allocation or the payment itself names.
    void theDetailProceduresGiveEveryColumn_data() { TestDatabase::addBackendData(); }
    // Compares whole result rows as text, so a missing, renamed, moved or wrongly joined column
    // breaks the test. The setup makes four payments: a receipt with all kinds of allocations, one
    // that spends a prepayment, one that spends a credit note and one without allocations. The
    // expected rows are then put together from small lambdas.
    void theDetailProceduresGiveEveryColumn()
    {
        DBTEST_OPEN(db);
        PaidReceipt r;
        QVERIFY2(r.make(conn), qPrintable(errorText(conn)));
        const int b = batch(conn, 17);
        const int credit = creditNote(conn, r.t, QStringLiteral("CN-1"), "30");
        const int pp = prepayment(conn, r.t, QStringLiteral("PP-1"), "20");
        QVERIFY(insertPaymentDetail(conn, {r.pay, 0, 0, 0, credit, money("-30")}));
        QVERIFY(insertPaymentDetail(conn, {r.pay, 0, 0, pp, 0, money("-20")}));
        // Only the first receipt is marked as printed, and it shares its batch with the payment
        // that spends the prepayment, so both values of the flag and both a present and a missing
        // batch occur.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Payments] SET [APBatch_ID] = ?, [Printed] = 1 WHERE [ID] = ?;"), {b, r.pay}));
        setDate(conn, QStringLiteral("Payments"), QStringLiteral("PayDate"), r.pay, QDate(2024, 3, 4));
        setDate(conn, QStringLiteral("Rents"), QStringLiteral("RentDate"), r.rentA, QDate(2024, 3, 1));
        setDate(conn, QStringLiteral("Charges"), QStringLiteral("ChargeDate"), r.chargeId, QDate(2024, 3, 2));
        setDate(conn, QStringLiteral("CreditNotes"), QStringLiteral("CreditDate"), credit, QDate(2024, 2, 20));
        setDate(conn, QStringLiteral("Prepayments"), QStringLiteral("PrePayDate"), pp, QDate(2024, 2, 10));

        // One payment spends a prepayment on rent B, one a credit note on the charge.
        const int spent = prepayment(conn, r.t, QStringLiteral("PP-9"), "500");
        setDate(conn, QStringLiteral("Prepayments"), QStringLiteral("PrePayDate"), spent, QDate(2024, 1, 5));
        const int spender = insertRow(conn, QStringLiteral("Payments"),
                                      {{QStringLiteral("Tenant_ID"), r.t.tenantId}, {QStringLiteral("Unit_ID"), r.t.unitId},
                                       {QStringLiteral("PaymentNum"), QStringLiteral("R-2")}, {QStringLiteral("TransType"), 1},
                                       {QStringLiteral("Amount"), raw("100")}, {QStringLiteral("Prepayments_ID"), spent},
                                       {QStringLiteral("APBatch_ID"), b}, {QStringLiteral("Payor"), QStringLiteral("Ada Okafor")}});
        // This must stay the sixth allocation inserted, and the credit note's payment below the
        // seventh, because the expected rows pick their keys by position.
        QVERIFY(insertPaymentDetail(conn, {spender, 0, r.rentB, 0, 0, money("100")}));
        const int note = creditNote(conn, r.t, QStringLiteral("CN-4"), "80");
        setDate(conn, QStringLiteral("CreditNotes"), QStringLiteral("CreditDate"), note, QDate(2024, 2, 1));
        const int noteSpender = insertRow(conn, QStringLiteral("Payments"),
                                          {{QStringLiteral("Tenant_ID"), r.t.tenantId}, {QStringLiteral("Unit_ID"), r.t.unitId},
                                           {QStringLiteral("PaymentNum"), QStringLiteral("R-3")}, {QStringLiteral("TransType"), 1},
                                           {QStringLiteral("Amount"), raw("80")}, {QStringLiteral("CreditNotes_ID"), note}});
        QVERIFY(insertPaymentDetail(conn, {noteSpender, r.chargeId, 0, 0, 0, money("80")}));
        // A receipt that paid nothing yet.
        const int bare = payment(conn, r.t.tenantId, r.t.unitId, QStringLiteral("R-4"), raw("15"));
        setDate(conn, QStringLiteral("Rents"), QStringLiteral("RentDate"), r.rentB, QDate(2024, 4, 1));
        // Sets the key to 0 for the payments that spend no prepayment, since PPID is expected to
        // be 0 for them and not null. The spender is left out so that it keeps its prepayment.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Payments] SET [Prepayments_ID] = 0 WHERE [ID] IN (?, ?, ?);"),
                     {r.pay, noteSpender, bare}));
        // The same for the credit note key, this time leaving out the payment that spends the
        // note.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Payments] SET [CreditNotes_ID] = 0 WHERE [ID] IN (?, ?, ?);"),
                     {r.pay, spender, bare}));
        // Gives the three other payments the same comment, date, payor, type and unprinted flag.
        // The expected rows of the second procedure have these values built in, so this has to
        // come after all payments are inserted.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Payments] SET [Comment] = 'Spent', [Printed] = 0, [PayDate] = ?, "
                                          "[Payor] = 'Ada Okafor', [PaymentType_ID] = ? WHERE [ID] <> ?;"),
                     {QDate(2024, 4, 2), r.type, r.pay}));

        // Collects the allocation keys in rising order, which is the order of insertion: 0 to 2
        // are from make(), 3 is the credit note, 4 the prepayment, 5 and 6 the two spending
        // payments.
        QList<int> allocations;
        data::Recordset ids = conn.query(QStringLiteral("SELECT [ID] FROM [PaymentDetails] ORDER BY [ID];"));
        for (ids.moveFirst(); !ids.eof(); ids.moveNext())
            allocations << ids.field(0).toInt();
        // Guards the fixed positions used below, three allocations from make() and four added
        // here.
        QCOMPARE(allocations.size(), 7);
        const auto n = [](int v) { return QString::number(v); };
        // Amounts appear in the rows as their raw integers, so the expected decimal text is
        // converted in the same way before it is compared.
        const auto m = [](const char *amount) { return QString::number(raw(amount)); };
        // All payments belong to one tenancy, so these cells are the same in every row. Their
        // order is the procedures' column order.
        const QStringList people{QStringLiteral("TenantNumber=T1"), QStringLiteral("FirstName=Ada"),
                                 QStringLiteral("LastName=Okafor"), QStringLiteral("Phone1=(519) 555-0101"),
                                 QStringLiteral("Name=Maple Court P1"), QStringLiteral("UnitNumber=101")};
        // The first cells of a sprPaymentDetails row, up to the tenancy. The allocation's key and
        // the batch number are passed as text and not as numbers, because both can be null.
        const auto receipt = [&](const QString &id, int pay, const char *number, const char *date, const char *amount,
                                 const QString &batchNumber, const char *payor, const char *comment, int printed) {
            return QStringList{QStringLiteral("ID=") + id, QStringLiteral("Payments_ID=") + n(pay),
                               QStringLiteral("PaymentNum=") + QLatin1String(number), QStringLiteral("PayDate=") + QLatin1String(date),
                               QStringLiteral("PaymentType_ID=") + n(r.type), QStringLiteral("Code=CHQ"),
                               QStringLiteral("Amount=") + m(amount), QStringLiteral("BaNumber=") + batchNumber,
                               QStringLiteral("Payor=") + QLatin1String(payor), QStringLiteral("Comment=") + QLatin1String(comment),
                               QStringLiteral("Printed=") + n(printed)}
                + people;
        };
        // Rent, charge and credit note columns of an allocation: key, number, date.
        const auto document = [](const char *kind, const QString &key, const char *number, const char *date) {
            // The kind is the table's name and also the start of its key column, as in Rents_ID.
            // The number and date columns follow no such pattern, so they are chosen one by one
            // below.
            const QString k = QLatin1String(kind);
            const QString numberName = k == QLatin1String("Rents") ? QStringLiteral("RentNum")
                : k == QLatin1String("Charges")                    ? QStringLiteral("ChargeNum")
                                                                   : QStringLiteral("CreditNumber");
            const QString dateName = k == QLatin1String("Rents") ? QStringLiteral("RentDate")
                : k == QLatin1String("Charges")                  ? QStringLiteral("ChargeDate")
                                                                 : QStringLiteral("CreditDate");
            return QStringList{k + QStringLiteral("_ID=") + key, numberName + QLatin1Char('=') + QLatin1String(number),
                               dateName + QLatin1Char('=') + QLatin1String(date)};
        };
        // One expected row of the first receipt. The payment cells repeat in each row; just the
        // allocation's key, the documents and the applied amount change.
        const auto paidRow = [&](int row, const QStringList &rent, const QStringList &chargeCells, const QStringList &noteCells,
                                 const char *ppNumber, const char *ppDate, const char *applied) {
            return receipt(n(allocations.at(row)), r.pay, "R-1", "2024-03-04", "650", QStringLiteral("17"), "Ada Okafor", "March", 1)
                + rent + chargeCells + noteCells
                + QStringList{QStringLiteral("PrePayNumber=") + QLatin1String(ppNumber),
                              QStringLiteral("PrePayDate=") + QLatin1String(ppDate), QStringLiteral("Applied=") + m(applied)};
        };
        // A kind that an allocation does not name keeps its stored key of 0, and since no document
        // has that key, its number and date are null.
        const QStringList noRent = document("Rents", QStringLiteral("0"), "null", "null");
        const QStringList noCharge = document("Charges", QStringLiteral("0"), "null", "null");
        const QStringList noNote = document("CreditNotes", QStringLiteral("0"), "null", "null");
        // One row per allocation in the order of their keys, with the amounts signed as stored:
        // the credit note and the prepayment are negative. The prepayment row names no rent,
        // charge or credit note and shows its document in the PrePay columns.
        const QList<QStringList> paid{
            paidRow(0, document("Rents", n(r.rentA), "T1-0324", "2024-03-01"), noCharge, noNote, "null", "null", "400"),
            paidRow(1, document("Rents", n(r.rentB), "T1-0424", "2024-04-01"), noCharge, noNote, "null", "null", "200"),
            paidRow(2, noRent, document("Charges", n(r.chargeId), "C-1", "2024-03-02"), noNote, "null", "null", "50"),
            paidRow(3, noRent, noCharge, document("CreditNotes", n(credit), "CN-1", "2024-02-20"), "null", "null", "-30"),
            paidRow(4, noRent, noCharge, noNote, "PP-1", "2024-02-10", "-20")};
        QCOMPARE(detailRows(conn, QStringLiteral("sprPaymentDetails"), r.pay), paid);

        // Without any allocation the keys themselves are null, not 0, because there is no
        // allocation row to take them from.
        const QStringList nothing = document("Rents", QStringLiteral("null"), "null", "null")
            + document("Charges", QStringLiteral("null"), "null", "null")
            + document("CreditNotes", QStringLiteral("null"), "null", "null");
        // A payment that paid nothing must still give one row with its own data, and nulls where
        // an allocation would stand; otherwise its details could not be shown at all.
        QCOMPARE(detailRows(conn, QStringLiteral("sprPaymentDetails"), bare),
                 (QList<QStringList>{receipt(QStringLiteral("null"), bare, "R-4", "2024-04-02", "15", QStringLiteral("null"),
                                             "Ada Okafor", "Spent", 0)
                                     + nothing
                                     + QStringList{QStringLiteral("PrePayNumber=null"), QStringLiteral("PrePayDate=null"),
                                                   QStringLiteral("Applied=null")}}));

        // What a payment that spent a document shows: the spent document stands in the
        // prepayment or credit note columns, with what the payment took from it.
        const auto spending = [&](const QString &id, int pay, const char *number, const QString &batchNumber,
                                  const char *payor, const QStringList &documents, const char *ppNumber,
                                  const char *ppDate, const QString &applied, int ppid, const char *ppApplied,
                                  const char *cnApplied) {
            // This procedure has no columns for the payment's type and amount. It adds PPID,
            // PPApplied and CNApplied at the end, which are 0 and not null when no such document
            // was spent.
            return QStringList{QStringLiteral("ID=") + id, QStringLiteral("Payments_ID=") + n(pay),
                               QStringLiteral("PaymentNum=") + QLatin1String(number), QStringLiteral("PayDate=2024-04-02"),
                               QStringLiteral("BaNumber=") + batchNumber, QStringLiteral("Payor=") + QLatin1String(payor),
                               QStringLiteral("Comment=Spent"), QStringLiteral("Printed=0")}
                + people + documents
                + QStringList{QStringLiteral("PrePayNumber=") + QLatin1String(ppNumber),
                              QStringLiteral("PrePayDate=") + QLatin1String(ppDate), QStringLiteral("Applied=") + applied,
                              QStringLiteral("PPID=") + n(ppid), QStringLiteral("PPApplied=") + m(ppApplied),
                              QStringLiteral("CNApplied=") + m(cnApplied)};
        };
        // The rent comes from the allocation and PP-9 from the payment's own key. The 100.00
        // appears twice, once as applied to the rent and once as taken from the prepayment.
        QCOMPARE(detailRows(conn, QStringLiteral("sprPaymentApplyDocDetails"), spender),
                 (QList<QStringList>{spending(n(allocations.at(5)), spender, "R-2", QStringLiteral("17"), "Ada Okafor",
                                              document("Rents", n(r.rentB), "T1-0424", "2024-04-01") + noCharge + noNote,
                                              "PP-9", "2024-01-05", m("100"), spent, "100", "0")}));
        // The credit note cells have two sources: the key is the allocation's and so 0, while
        // number and date belong to the note the payment spent. The charge stands in its usual
        // columns.
        QCOMPARE(detailRows(conn, QStringLiteral("sprPaymentApplyDocDetails"), noteSpender),
                 (QList<QStringList>{spending(n(allocations.at(6)), noteSpender, "R-3", QStringLiteral("null"), "Ada Okafor",
                                              noRent + document("Charges", n(r.chargeId), "C-1", "2024-03-02")
                                                  + QStringList{QStringLiteral("CreditNotes_ID=0"),
                                                                QStringLiteral("CreditNumber=CN-4"),
                                                                QStringLiteral("CreditDate=2024-02-01")},
                                              "null", "null", m("80"), 0, "0", "80")}));
        // With neither an allocation nor a spent document there is still one row: Applied is null,
        // while the amounts taken from a prepayment or a credit note are 0.
        QCOMPARE(detailRows(conn, QStringLiteral("sprPaymentApplyDocDetails"), bare),
                 (QList<QStringList>{spending(QStringLiteral("null"), bare, "R-4", QStringLiteral("null"), "Ada Okafor", nothing,
                                              "null", "null", QStringLiteral("null"), 0, "0", "0")}));
    }

    void aPrepaymentAppliedToNothingHasNoLines_data() { TestDatabase::addBackendData(); }
    // A prepayment that nothing has spent is the one case in which both Edit and Delete are
    // offered, so it is checked here from stored rows and not from a view filled by hand.
    void aPrepaymentAppliedToNothingHasNoLines()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int type = optionRow(conn, QStringLiteral("PaymentType"), QStringLiteral("PRE"), QStringLiteral("Prepaid"));
        const int pp = prepayment(conn, t, QStringLiteral("PP-1"), "120", type);
        const DocumentView view = load(conn, {0, pp});
        QVERIFY(view.found);
        QCOMPARE(view.dateCaption, QStringLiteral("Prepayment Date"));
        QCOMPARE(view.typeCaption, QStringLiteral("Prepayment Type"));
        QCOMPARE(view.type, QStringLiteral("PRE"));
        QCOMPARE(view.payor, QStringLiteral("Ada Okafor"));
        QCOMPARE(view.tenantLines.size(), 2);
        // The third cell, which holds the phone number for a receipt, stays empty for a
        // prepayment.
        QVERIFY(view.tenantLines[0].at(2).isEmpty());
        QVERIFY(view.lines.isEmpty());
        const DocumentCommands c = documentCommands(view);
        QVERIFY(c.edit && c.remove && !c.print);
    }

    void aRentChargeOrCreditNoteIsFoundAmongItsTenancys_data() { TestDatabase::addBackendData(); }
    void aRentChargeOrCreditNoteIsFoundAmongItsTenancys()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int type = optionRow(conn, QStringLiteral("ChargeType"), QStringLiteral("KEY"), QStringLiteral("Key"));
        // An earlier rent of the same tenancy and amount, so the load has to select by key; taking
        // the first rent found would give T1-0224.
        rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0224"), raw("300"));
        const int r = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("300"));
        const int ch = charge(conn, t.tenantId, t.unitId, QStringLiteral("C-5"), raw("20"));
        // Set afterwards because charge() is called without a type.
        exec(conn, QStringLiteral("UPDATE [Charges] SET [ChargeType_ID] = ? WHERE [ID] = ?;"), {type, ch});
        const int cn = creditNote(conn, t, QStringLiteral("CN-2"), "15", batch(conn, 44));
        const int pay = payment(conn, t.tenantId, t.unitId, QStringLiteral("R-7"), raw("100"));
        QVERIFY(insertPaymentDetail(conn, {pay, 0, r, 0, 0, money("100")}));

        DocumentView view = load(conn, {0, 0, r});
        QVERIFY(view.found);
        QCOMPARE(view.numberCaption, QStringLiteral("Rent Number"));
        QCOMPARE(view.typeCaption, QStringLiteral("Rent Type"));
        QCOMPARE(view.number, QStringLiteral("T1-0324"));
        // The rent is 300.00 and the payment applied 100.00, so 200.00 are left. That amount is
        // also what withholds Edit further down.
        QCOMPARE(view.outstand, std::optional<Currency>(money("200")));
        QCOMPARE(view.paid, std::optional<bool>(false));
        QCOMPARE(view.payor, QStringLiteral("Ada Okafor"));
        QCOMPARE(view.tenantLines.size(), 2);
        QVERIFY(!documentCommands(view).edit);

        view = load(conn, {0, 0, 0, ch});
        QCOMPARE(view.numberCaption, QStringLiteral("Charge Number"));
        QCOMPARE(view.type, QStringLiteral("KEY"));
        QCOMPARE(view.outstand, std::optional<Currency>(money("20")));

        view = load(conn, {0, 0, 0, 0, cn});
        QCOMPARE(view.numberCaption, QStringLiteral("Credit Note Number"));
        QCOMPARE(view.dateCaption, QStringLiteral("Credit Note Date"));
        QCOMPARE(view.typeCaption, QStringLiteral("Payment Type"));
        // The caption is there although a credit note has no type to show.
        QVERIFY(view.type.isEmpty());
        QCOMPARE(view.batch, QStringLiteral("44"));
        QCOMPARE(view.applied, std::optional<bool>(false));
        // The note is not applied yet, so it is its batch that blocks Edit here.
        QVERIFY(!documentCommands(view).edit);

        // A key that is no document of the tenancy shows nothing.
        view = load(conn, {0, 0, r + 1000});
        // The key lies well above those just inserted. Such a load must leave the tenancy part
        // empty as well, so the screen does not show a tenant for a document that does not exist.
        QVERIFY(!view.found);
        QVERIFY(view.tenantLines.isEmpty());
        QVERIFY(view.payor.isEmpty());
    }

    // A reload that finds none of the documents the payment paid leaves no entries behind.
    void anEmptyReloadEmptiesTheReDivision_data() { TestDatabase::addBackendData(); }
    void anEmptyReloadEmptiesTheReDivision()
    {
        DBTEST_OPEN(db);
        PaidReceipt r;
        QVERIFY2(r.make(conn), qPrintable(errorText(conn)));
        // The view is not const because the same object is loaded a second time; entries left over
        // from the first load are what the test looks for.
        DocumentView view = load(conn, {r.pay});
        QCOMPARE(view.invoices.size(), 2);
        const Tenancy other = sampleTenancy(conn, QStringLiteral("2"));
        // Moves all rents to another tenancy's unit while the payment and its allocations stay, so
        // the payment is still found but none of its rents are found among its own tenancy.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Rents] SET [Unit_ID] = ?;"), {other.unitId}));
        QString location;
        // Calls loadDocument directly, since load() would start from a new view and could not show
        // leftovers.
        QVERIFY(loadDocument(conn, {r.pay}, &view, &location));
        QVERIFY(view.found);
        QVERIFY(view.invoices.isEmpty());
    }

    void anAppliedAmountIsKeptWithinItsLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("undistributed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("applied");
        // The row held 200.00 of a 300.00 rent that owes 300.00 apart from this payment.
        QTest::newRow("within") << "250" << "50" << int(Reallocation::Accepted) << "250";
        // Taking everything away from a document is allowed, even with nothing left to distribute.
        QTest::newRow("to nothing") << "0" << "0" << int(Reallocation::Accepted) << "0";
        // The limit is what the row already holds plus what is undistributed, 200 + 50 = 250. A
        // typed 260 is lowered to that limit, not rejected.
        QTest::newRow("over the limit") << "260" << "50" << int(Reallocation::OverLimit) << "250";
        // The limit is 200 + 150 = 350, but the rent owes just 300, so the entry gets 300. The
        // typed 400 is also above the document's amount, so the limit is tested before that.
        QTest::newRow("over the limit, capped by what is owed") << "400" << "150" << int(Reallocation::OverLimit) << "300";
        // The limit of 700 is wide enough, but 310 is more than the rent's 300. In this case the
        // entry keeps its old 200 and is not lowered to a permitted amount.
        QTest::newRow("over the document") << "310" << "500" << int(Reallocation::OverOriginal) << "200";
        // A negative amount is rejected and the entry keeps its 200.
        QTest::newRow("below zero") << "-5" << "50" << int(Reallocation::Invalid) << "200";
    }
    void anAppliedAmountIsKeptWithinItsLimits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, undistributed);
        InvoiceAllocation entry;
        entry.rentId = 1;
        entry.documentNumber = QStringLiteral("T1-0424");
        entry.amount = money("300");
        entry.applied = money("200");
        entry.outstanding = money("300");
        // Changes the entry in place and returns the reason. The undistributed amount comes before
        // the typed one, and both are Currency, so swapping them would still compile.
        const Reallocation result =
            reallocate(entry, *Currency::fromPlainString(undistributed), *Currency::fromPlainString(typed));
        QTEST(int(result), "result");
        QFETCH(QString, applied);
        QCOMPARE(entry.applied, *Currency::fromPlainString(applied));
    }

    // The typed 200.00 passes the first two checks: it is below 100.00 + 500.00 and below the
    // rent's 300.00. It exceeds the 150.00 owed, so the entry is set to 150.00 and the result
    // names that reason.
    void anAmountAboveWhatIsOwedTakesWhatIsOwed()
    {
        InvoiceAllocation entry;
        entry.amount = money("300");
        entry.applied = money("100");
        entry.outstanding = money("150");   // another payment paid 150.00
        QCOMPARE(reallocate(entry, money("500"), money("200")), Reallocation::OverOutstanding);
        QCOMPARE(entry.applied, money("150"));
        // The line breaks are part of the compared text, as a carriage return and a line feed, so
        // wording and layout are both fixed by this check.
        QVERIFY(reallocationText(QStringLiteral("T1-0424"), Reallocation::OverLimit)
                    .startsWith(QStringLiteral("The Amount applied to T1-0424 is greater than\r\nthe undistributed amount")));
        QVERIFY(reallocationText(QStringLiteral("T1-0424"), Reallocation::OverOriginal)
                    .contains(QStringLiteral("\r\nthe original amount of this payment.\r\n")));
    }

    // The re-division writes each rent's allocation by its rent and recomputes Paid from
    // what the database holds; the charge's allocation is left alone.
    void anUpdateReDividesByRentAndRecomputesPaid_data() { TestDatabase::addBackendData(); }
    void anUpdateReDividesByRentAndRecomputesPaid()
    {
        DBTEST_OPEN(db);
        PaidReceipt r;
        QVERIFY2(r.make(conn), qPrintable(errorText(conn)));
        const DocumentView view = load(conn, {r.pay});
        // Edits go into a copy. The update needs the view as loaded beside the new division, so
        // the view itself stays untouched.
        QVector<InvoiceAllocation> invoices = view.invoices;
        const int a = invoices[0].rentId == r.rentA ? 0 : 1;
        // Rent A is lowered first, which is possible with nothing undistributed. That frees
        // 100.00, and rent B needs exactly that to rise from 200.00 to 300.00.
        QCOMPARE(reallocate(invoices[a], Currency(), money("300")), Reallocation::Accepted);
        QCOMPARE(reallocate(invoices[1 - a], money("100"), money("300")), Reallocation::Accepted);
        // Nothing is left: 300.00 and 300.00 for the rents and the fixed 50.00 of the charge make
        // 650.00.
        QCOMPARE(unappliedOf(view, money("650"), invoices), money("0"));

        const int other = optionRow(conn, QStringLiteral("PaymentType"), QStringLiteral("CASH"), QStringLiteral("Cash"));
        // The comment has blanks at both ends and an apostrophe. It must be stored trimmed and
        // with the apostrophe intact, which fails if the text is put into the statement unquoted.
        const DocumentChange change{QDate(2024, 3, 9), money("650"), other, QStringLiteral("  O'Brien's cheque  ")};
        QString location;
        QVERIFY2(updateDocument(conn, view, change, invoices, QStringLiteral("ADMIN"), &location), qPrintable(errorText(conn)));
        QCOMPARE(detailOf(conn, r.pay, r.rentA), raw("300"));
        QCOMPARE(detailOf(conn, r.pay, r.rentB), raw("300"));
        // The marks change places: rent A now has 300.00 of its 400.00 and is no longer paid, rent
        // B has its full 300.00.
        QCOMPARE(paidOf(conn, r.rentA), 0);
        QCOMPARE(paidOf(conn, r.rentB), 1);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [AMOUNT] FROM [PaymentDetails] WHERE [Charges_ID] = ?;"), {r.chargeId}).toLongLong(),
                 raw("50"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Comment] FROM [Payments] WHERE [ID] = ?;"), {r.pay}).toString(),
                 QStringLiteral("O'Brien's cheque"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [PaymentType_ID] FROM [Payments] WHERE [ID] = ?;"), {r.pay}).toInt(), other);

        // The reload shows the new division.
        const DocumentView again = load(conn, {r.pay});
        // The two rent lines are added up, 300.00 each, so the check does not depend on their
        // order.
        QCOMPARE(again.lines[0].amount + again.lines[1].amount, money("600"));
        QCOMPARE(again.date, QDate(2024, 3, 9));
    }

    // Whichever write of the update fails, the payment, its allocations and the rents'
    // marks are as they were.
    void aFailedUpdateLeavesEverythingAsItWas_data()
    {
        TestDatabase::addBackendData();
    }
    void aFailedUpdateLeavesEverythingAsItWas()
    {
        // Each round builds its own rows and breaks another write: round 0 the allocation of rent
        // A, round 1 that of rent B, round 2 the payment itself.
        for (int failing = 0; failing < 3; ++failing) {
            DBTEST_OPEN(db);
            PaidReceipt r;
            QVERIFY2(r.make(conn), qPrintable(errorText(conn)));
            const DocumentView view = load(conn, {r.pay});
            QVector<InvoiceAllocation> invoices = view.invoices;
            // Rent A goes down by 100.00 and rent B up by 100.00, so both allocations have to be
            // written and a half-finished update would change their sum.
            for (InvoiceAllocation &i : invoices)
                i.applied = money("300");
            // The k-th allocation, or at last the payment itself, reaches no row.
            if (failing < 2)
                QVERIFY(exec(conn, QStringLiteral("UPDATE [PaymentDetails] SET [Rents_ID] = 0 WHERE [Rents_ID] = ?;"),
                             {failing == 0 ? r.rentA : r.rentB}));
            else
                QVERIFY(exec(conn, QStringLiteral("UPDATE [Payments] SET [APBatch_ID] = ? WHERE [ID] = ?;"), {batch(conn, 5), r.pay}));
            // Taken after the row was broken, because that step is part of the setup. The sum does
            // not depend on the rent keys, which no longer find the changed allocation. If rent
            // A's new 300.00 stayed while the rest failed, the sum would be 550.00 and not 650.00.
            const qint64 before = scalar(conn, QStringLiteral("SELECT SUM([AMOUNT]) FROM [PaymentDetails];")).toLongLong();
            QString location;
            QVERIFY(!updateDocument(conn, view, {QDate(2024, 5, 1), money("700"), r.type, QStringLiteral("x")}, invoices,
                                    QStringLiteral("ADMIN"), &location));
            // A write that fails reports its place here. This differs from a refusal over newer
            // figures, which names a document and leaves the place empty.
            QVERIFY(!location.isEmpty());
            QCOMPARE(scalar(conn, QStringLiteral("SELECT SUM([AMOUNT]) FROM [PaymentDetails];")).toLongLong(), before);
            // Rent A must still be marked paid and rent B unpaid, since recomputing the marks
            // belongs to the same all-or-nothing update.
            QCOMPARE(paidOf(conn, r.rentA), 1);
            QCOMPARE(paidOf(conn, r.rentB), 0);
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [Payments] WHERE [ID] = ?;"), {r.pay}).toLongLong(), raw("650"));
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [Comment] FROM [Payments] WHERE [ID] = ?;"), {r.pay}).toString(),
                     QStringLiteral("March"));
        }
    }

    // Another workstation paid the rent or spent the prepayment after this screen loaded: the
    // Update that relies on the old figures is refused whole and names the document.
    void anUpdateOverWhatWasPaidOrSpentMeanwhileIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        // Either the word rent, which selects the payment case, or the new amount for a prepayment
        // of 120.00.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refused");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s rent paid meanwhile", qPrintable(backend)) << backend << "rent" << "T1-0424";
            QTest::addRow("%s prepayment lowered below what was spent", qPrintable(backend)) << backend << "50" << "PP-1";
            // Equal to what was spent is still allowed, so the limit itself is inside the
            // permitted range. An empty name stands for an update that succeeds.
            QTest::addRow("%s prepayment lowered to what was spent", qPrintable(backend)) << backend << "100" << "";
        }
    }
    void anUpdateOverWhatWasPaidOrSpentMeanwhileIsRefused()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, change);
        QFETCH(QString, refused);
        QString location;
        QString named;
        if (change == QLatin1String("rent")) {
            PaidReceipt r;
            QVERIFY2(r.make(conn), qPrintable(errorText(conn)));
            const DocumentView view = load(conn, {r.pay});
            QVector<InvoiceAllocation> invoices = view.invoices;
            // Raises rent B to 300.00, which was right when the view was loaded, as nobody else
            // had paid it.
            for (InvoiceAllocation &i : invoices)
                i.applied = money("300");
            const int elsewhere = payment(conn, r.t.tenantId, r.t.unitId, QStringLiteral("R-2"), raw("100"));
            // Now 100.00 of rent B is paid by another payment, leaving 200.00 for this one. The
            // view still says 300.00, so the update must read the current figure to notice.
            QVERIFY(allocation(conn, elsewhere, r.rentB, 0, raw("100")));
            QVERIFY(!updateDocument(conn, view, {QDate(2024, 5, 1), money("650"), r.type, QStringLiteral("x")}, invoices,
                                    QStringLiteral("ADMIN"), &location, &named));
            QCOMPARE(named, refused);
            // Lowering rent A to 300.00 would have been possible by itself, but it must not be
            // kept when rent B is refused.
            QCOMPARE(detailOf(conn, r.pay, r.rentA), raw("400"));
            QCOMPARE(detailOf(conn, r.pay, r.rentB), raw("200"));
            QCOMPARE(paidOf(conn, r.rentA), 1);
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [Comment] FROM [Payments] WHERE [ID] = ?;"), {r.pay}).toString(),
                     QStringLiteral("March"));
            return;
        }
        const Tenancy t = sampleTenancy(conn);
        const int type = optionRow(conn, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"));
        const int pp = prepayment(conn, t, QStringLiteral("PP-1"), "120", type);
        const DocumentView view = load(conn, {0, pp});
        // Confirms that the view allowed editing at load time, so the refusal later can come only
        // from what is spent next.
        QVERIFY(documentCommands(view).edit);
        // Lets a payment of 100.00 spend the prepayment after the load, so the loaded view still
        // shows it as unspent.
        QVERIFY(spends(conn, payment(conn, t.tenantId, t.unitId, QStringLiteral("AD-1"), raw("100")), pp, 0));
        const bool updated = updateDocument(conn, view, {QDate(2024, 6, 2), money(qPrintable(change)), type, QStringLiteral("new")},
                                            {}, QStringLiteral("ADMIN"), &location, &named);
        QCOMPARE(updated, refused.isEmpty());
        QCOMPARE(named, refused);
        // Accepted, the amount becomes 100.00; refused, it stays at 120.00.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [Prepayments] WHERE [ID] = ?;"), {pp}).toLongLong(),
                 refused.isEmpty() ? raw("100") : raw("120"));
    }

    // A rent or charge changed here after another workstation saved a payment of it: its amount
    // may not fall below what is applied now, and its Paid follows the new amount.
    void aRentOrChargeIsNotLoweredBelowWhatIsAppliedElsewhere_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("isRent");
        QTest::addColumn<QString>("paidElsewhere");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("updated");
        QTest::addColumn<int>("paid");
        for (const QString &backend : TestDatabase::backends()) {
            for (const bool isRent : {true, false}) {
                const char *kind = isRent ? "rent" : "charge";
                // Keeps the Latin-1 bytes alive for the four rows below, which read them through
                // data().
                const QByteArray b = backend.toLatin1();
                // One cent below the 400.00 applied, the nearest amount that must be refused.
                QTest::addRow("%s %s below what is applied", b.data(), kind) << backend << isRent << "400" << "399.99" << false << 0;
                // At exactly the applied amount the document becomes fully paid, so its mark turns
                // to 1.
                QTest::addRow("%s %s to what is applied", b.data(), kind) << backend << isRent << "400" << "400" << true << 1;
                QTest::addRow("%s %s above what is applied", b.data(), kind) << backend << isRent << "400" << "500" << true << 0;
                // Starts as paid in full. Raised to 800.00 with 700.00 applied, it owes again, and
                // the mark has to go back to 0.
                QTest::addRow("%s %s paid in full, raised", b.data(), kind) << backend << isRent << "700" << "800" << true << 0;
            }
        }
    }
    void aRentOrChargeIsNotLoweredBelowWhatIsAppliedElsewhere()
    {
        DBTEST_OPEN(db);
        QFETCH(bool, isRent);
        QFETCH(QString, paidElsewhere);
        QFETCH(QString, amount);
        QFETCH(bool, updated);
        QFETCH(int, paid);
        const Tenancy t = sampleTenancy(conn);
        const OwedDocument doc = owedDocument(conn, t, isRent);
        const int type = doc.typeId;
        // Loaded before the other connection writes, so the view knows nothing of the payment.
        // Loading later would turn this into an ordinary edit and test nothing.
        const DocumentView view = load(conn, doc.keys());
        QVERIFY(view.found);

        data::Connection other;
        QVERIFY(db.openAnother(other));
        QVERIFY(doc.pay(other, t, QStringLiteral("R-9"), qPrintable(paidElsewhere)));
        // pay() does not touch the mark, so the fully paid case sets it by hand; otherwise a final
        // 0 would not show that the update had cleared it.
        if (paidElsewhere == QLatin1String("700"))
            QVERIFY(exec(other, QStringLiteral("UPDATE [%1] SET [Paid] = 1 WHERE [ID] = ?;").arg(doc.table()), {doc.id}));

        QString location;
        QString refused;
        Currency applied;
        QCOMPARE(updateDocument(conn, view, {QDate(2024, 6, 2), money(qPrintable(amount)), type, QStringLiteral("new")}, {},
                                QStringLiteral("ADMIN"), &location, &refused, &applied),
                 updated);
        // arg() replaces the lowest numbered place marker, so the table goes in here and the
        // column's marker remains for the calls below.
        const QString sql = QStringLiteral("SELECT [%2] FROM [%1] WHERE [ID] = ?;").arg(doc.table());
        // Read through the other connection, so what is compared is what another workstation sees
        // after the update.
        QCOMPARE(scalar(other, sql.arg(QStringLiteral("Amount")), {doc.id}).toLongLong(), updated ? raw(qPrintable(amount)) : raw("700"));
        QCOMPARE(scalar(other, sql.arg(QStringLiteral("Paid")), {doc.id}).toInt(), paid);
        if (!updated) {
            QCOMPARE(refused, isRent ? QStringLiteral("T1-0324") : QStringLiteral("C-1"));
            // A refusal also returns the amount currently applied, 400.00 here, which the loaded
            // view could not supply.
            QCOMPARE(applied, money(qPrintable(paidElsewhere)));
            QVERIFY(location.isEmpty());
            QVERIFY(scalar(other, sql.arg(QStringLiteral("Comment")), {doc.id}).toString() != QLatin1String("new"));
        }
    }

    // The other workstation is in the middle of its payment save, the rent or charge locked and
    // paid 400.00 of: the Update here waits for it, then sees the payment and is refused.
    void anUpdateWaitsForAPaymentSaveInProgress_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("isRent");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s rent", qPrintable(backend)) << backend << true;
            QTest::addRow("%s charge", qPrintable(backend)) << backend << false;
        }
    }
    // Two connections and a thread play the two workstations. The order is what counts: lock,
    // payment, start of the update, commit. The update must not decide before the commit, or it
    // would miss the 400.00.
    void anUpdateWaitsForAPaymentSaveInProgress()
    {
        DBTEST_OPEN(db);
        QFETCH(bool, isRent);
        const Tenancy t = sampleTenancy(conn);
        const OwedDocument doc = owedDocument(conn, t, isRent);
        const int type = doc.typeId;
        const DocumentView view = load(conn, doc.keys());
        data::Connection other;
        QVERIFY(db.openAnother(other));
        {
            // The block ends the transaction's life before the final query, so that query does not
            // run against a lock still held.
            data::LockingTransaction saving(other);
            QVERIFY(saving.isActive());
            LockedDocument held;
            QVERIFY(lockOwedDocument(other, isRent ? doc.id : 0, isRent ? 0 : doc.id, &held));
            // Nothing is applied yet, so the full 700.00 is left at the moment of locking.
            QCOMPARE(held.left, money("700"));
            QVERIFY(doc.pay(other, t, QStringLiteral("R-9"), "400"));

            // Asks for 300.00, less than the 400.00 being paid but fine by the loaded view. An
            // update that did not wait would therefore go through.
            UpdatingWorkstation desk(db.connectionString(), view, {QDate(2024, 6, 2), money("300"), type, QStringLiteral("new")});
            desk.start();
            // wait() returns false when the time runs out, so this passes if the thread is still
            // busy after half a second.
            QVERIFY(!desk.wait(500));   // it waits for the lock
            QVERIFY(saving.commit());
            // The commit releases the lock and the update can go on. The thread has to finish
            // before desk is destroyed, as a QThread must not be destroyed while running; the
            // limit keeps a lasting block from hanging the test forever.
            QVERIFY(desk.wait(60000));
            // Checked first, because without a connection the update would also report false and
            // look like a refusal.
            QVERIFY(desk.opened);
            QVERIFY(!desk.updated);
            QCOMPARE(desk.applied, money("400"));
        }
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [%1] WHERE [ID] = ?;").arg(doc.table()), {doc.id}).toLongLong(),
                 raw("700"));
    }

    void theOtherKindsUpdateTheirOwnRow_data() { TestDatabase::addBackendData(); }
    // Takes a rent, a credit note and a prepayment through load, update and reload with the same
    // change, so that a statement aimed at the wrong table or column shows in the reloaded view.
    void theOtherKindsUpdateTheirOwnRow()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int type = optionRow(conn, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"));
        // An amount of 0 leaves nothing outstanding on an unpaid rent, the condition under which a
        // rent can be edited.
        const int r = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("0"));
        const int cn = creditNote(conn, t, QStringLiteral("CN-1"), "15");
        const int pp = prepayment(conn, t, QStringLiteral("PP-1"), "120", type);
        QString location;
        // The three key sets differ in the position of their key, and that position selects the
        // kind of document and so the table to update.
        for (const DocumentKeys &keys : {DocumentKeys{0, 0, r}, DocumentKeys{0, 0, 0, 0, cn}, DocumentKeys{0, pp}}) {
            const DocumentView view = load(conn, keys);
            QVERIFY(documentCommands(view).edit);
            // No invoices are passed, because these kinds have no division to write. The amount
            // has one decimal and must come back as the same Currency value.
            QVERIFY2(updateDocument(conn, view, {QDate(2024, 6, 2), money("1234.5"), type, QStringLiteral("new")}, {},
                                    QStringLiteral("ADMIN"), &location),
                     qPrintable(errorText(conn)));
            const DocumentView after = load(conn, keys);
            QCOMPARE(after.amount, std::optional<Currency>(money("1234.5")));
            QCOMPARE(after.date, QDate(2024, 6, 2));
            QCOMPARE(after.comment, QStringLiteral("new"));
        }
        // The reloaded views are not asked for their type, so the rent's stored type is read from
        // the table directly.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [PaymentType_ID] FROM [Rents] WHERE [ID] = ?;"), {r}).toInt(), type);
    }
};

// Registers the class with the test program. The moc include after it is needed because a class
// with Q_OBJECT is defined in a source file, so its generated code has to be compiled together
// with it.
TENMORA_TEST(TestDocumentDetails)
#include "tst_DocumentDetails.moc"
