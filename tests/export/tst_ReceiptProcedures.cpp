/*
 * Runs the receipt procedures of the ledger export against a fresh test database for each backend
 * and compares their rows with data the tests have just written. The helpers create a payment or
 * prepayment through the shared support code, then fill in the columns that code leaves out, and
 * moveTo places the cursor before fields are read. Exported state lives in the data itself: a
 * batch number other than 0 takes a receipt off the lists, and a ledger number is what the lists
 * report for a spent credit note or prepayment. The bulk read through RowsByKey is held to the
 * same results as the single-payment procedure.
 */
#include "tests/export/ExportTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "program/export/RowsByKey.h"

#include <QTest>

using namespace dbtest;

namespace {

// Base date of the receipts. Tests add days to it where rows need different dates, so nothing
// depends on the day the tests are run.
const QDate April(2026, 4, 1);

// Moves to the row whose column `key` holds `value`.
bool moveTo(data::Recordset &rows, const char *key, const QString &value)
{
    // Scans from the first row whatever the current position, and stops at the first match, so the
    // key column should be unique. On success the cursor stays on the match and the caller can
    // read fields directly; after a miss it is left on the last row, so callers check the result
    // first.
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.move(r);
        if (rows.field(QLatin1String(key)).toText() == value)
            return true;
    }
    return false;
}

// A payment of a tenancy with its type, date, payor, comment and bank code.
int addPayment(data::Connection &c, const Tenancy &t, const QString &number, const char *amount, int type,
            const QDate &date, const QVariant &bank)
{
    // The row must exist before it can be completed, so this works in two steps: the insert yields
    // the ID, and the update uses it to set the remaining columns. Payor and Comment are built
    // from the number, so a row that shows another payment's text is noticed: P-1 gets "Payor of
    // P-1" and "Note P-1".
    const int id = dbtest::payment(c, t.tenantId, t.unitId, number, money(amount).raw());
    exec(c, QStringLiteral("UPDATE [Payments] SET [PaymentType_ID] = ?, [PayDate] = ?, [Payor] = ?, [Comment] = ?, "
                           "[BankCode] = ? WHERE [ID] = ?;"),
         {type, date, QString(QStringLiteral("Payor of ") + number), QString(QStringLiteral("Note ") + number), bank,
          id});
    return id;
}

// Prepayment counterpart of addPayment, always dated April. The batch is 0 for a prepayment still
// to be exported and another number for one already exported. The bank code is a QVariant so that
// Null and an empty string can both be stored.
int addPrepayment(data::Connection &c, const Tenancy &t, const QString &number, const char *amount, int batch,
               const QVariant &bank)
{
    const int id = dbtest::prepayment(c, t.tenantId, t.unitId, number, money(amount).raw(), batch);
    exec(c, QStringLiteral("UPDATE [Prepayments] SET [PrePayDate] = ?, [Comment] = ?, [BankCode] = ? WHERE [ID] = ?;"),
         {April, QString(QStringLiteral("Held for ") + number), bank, id});
    return id;
}

bool setLedgerNumber(data::Connection &c, const QString &table, int id, const QVariant &number)
{
    // A table name cannot be bound as a parameter, so it is placed in the text, while the number
    // and ID are bound. Pass only fixed table names here, as the callers do with CreditNotes and
    // Prepayments.
    return exec(c, QStringLiteral("UPDATE [%1] SET [APDocNum] = ? WHERE [ID] = ?;").arg(table), {number, id});
}

}

// Qt Test calls the private slots by name and runs a test once for each row its _data slot adds.
// Every run opens its own database, so the tests share no records and can run in any order.
class TestReceiptProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The payments not yet exported, by number, of every type or of the chosen one, with what
    // the accrual export reads (the spent document and its ledger number) or what the cash
    // export reads (its number, type and date under their own names), and the revenue accounts
    // of the property or of the unit.
    void paymentListsHoldWhatIsNotExported_data()
    {
        // Three yes-or-no choices give eight procedures for each backend. The flags travel with
        // the name so that the test knows which parameter to pass and which columns to expect.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("byType");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<bool>("unitAccounts");
        for (const QString &backend : TestDatabase::backends()) {
            for (const bool cash : {false, true}) {
                const QString family = cash ? QStringLiteral("sprExportCashPayments") : QStringLiteral("sprExportPayments");
                for (const bool unit : {false, true}) {
                    for (const bool byType : {false, true}) {
                        // UGL comes before PTID when both apply: cash, unit accounts and a type
                        // filter together give sprExportCashPaymentsUGLPTID.
                        const QString name = family + (unit ? "UGL" : "") + (byType ? "PTID" : "");
                        QTest::newRow(qPrintable(backend + " " + name)) << backend << name << byType << cash << unit;
                    }
                }
            }
        }
    }
    void paymentListsHoldWhatIsNotExported()
    {
        QFETCH(QString, backend);
        QFETCH(QString, procedure);
        QFETCH(bool, byType);
        QFETCH(bool, cash);
        QFETCH(bool, unitAccounts);
        ExportWorld w(backend);
        // A setup problem ends the run here with its own message, before the connection is used.
        if (!w.problem().isEmpty())
            QFAIL(qPrintable(w.problem()));
        data::Connection &c = w.connection();
        const Tenancy t = w.tenancy("1", "T1");
        const int cheque = optionRow(c, "PaymentType", "CHQ", "Cheque");
        const int cashType = optionRow(c, "PaymentType", "CSH", "Cash");
        const int credit = dbtest::creditNote(c, t.tenantId, t.unitId, "CN-7", money("3").raw(), 2);
        QVERIFY(setLedgerNumber(c, "CreditNotes", credit, "CN-7"));
        const int prepaid = dbtest::prepayment(c, t.tenantId, t.unitId, "PP-1", money("2").raw(), 3);
        QVERIFY(setLedgerNumber(c, "Prepayments", prepaid, "ab-0107"));

        // The payments are entered out of number order (P-3, P-1, P-2, P-0, P-4, P-5), so a list
        // sorted by ID instead of by number would fail the comparison below.
        addPayment(c, t, "P-3", "10", cheque, April.addDays(2), "B1");
        const int spendsCredit = addPayment(c, t, "P-1", "12.5", cheque, April, QVariant());
        // The support function takes the prepayment before the credit note, with 0 for the one not
        // spent. Swapping the two would link the payment to the wrong kind of document.
        QVERIFY(spends(c, spendsCredit, 0, credit));
        addPayment(c, t, "P-2", "7", cashType, April.addDays(1), "b1");
        const int exported = addPayment(c, t, "P-0", "9", cheque, April, "B1");
        // P-0 would sort first and has the cheque type, so only its batch number can keep it out
        // of both the full and the filtered list.
        QVERIFY(exec(c, "UPDATE [Payments] SET [APBatch_ID] = 5 WHERE [ID] = ?;", {exported}));
        const int spendsPrepaid = addPayment(c, t, "P-4", "2", cheque, April, "B1");
        QVERIFY(spends(c, spendsPrepaid, prepaid, 0));
        // A payment with type 0 has no matching payment type. It must still appear in the full
        // list, which an inner join to the types would prevent, and it drops out once a type is
        // asked for.
        addPayment(c, t, "P-5", "1", 0, April, "B1");

        data::Recordset rows;
        // The procedures without PTID in their name are called with no arguments, so the list
        // stays empty for them.
        QList<Arg> inputs;
        if (byType)
            inputs << intArg("PTID", cheque);
        QVERIFY2(call(c, procedure, inputs, &rows), qPrintable(errorText(c)));
        QCOMPARE(column(rows, "PaymentNum"),
                 byType ? QStringList({"P-1", "P-3", "P-4"}) : QStringList({"P-1", "P-2", "P-3", "P-4", "P-5"}));

        QVERIFY(moveTo(rows, "PaymentNum", "P-1"));
        QCOMPARE(rows["ID"].toInt(), spendsCredit);
        // The Null check stands apart from the value check so that an unexported payment is known
        // to arrive with a real 0, not with a Null that merely reads as 0.
        QVERIFY(!rows["APBatch_ID"].isNull());
        QCOMPARE(rows["APBatch_ID"].toInt(), 0);
        QCOMPARE(rows["TenantNumber"].toText(), QStringLiteral("T1"));
        QCOMPARE(rows["FirstName"].toText(), QStringLiteral("Ada"));
        QCOMPARE(rows["LastName"].toText(), QStringLiteral("Okafor"));
        QCOMPARE(rows["Phone1"].toText(), QStringLiteral("(519) 555-0101"));
        QCOMPARE(rows["Amount"].toCurrency(), money("12.5"));
        QCOMPARE(rows["Payor"].toText(), QStringLiteral("Payor of P-1"));
        QCOMPARE(rows["Comment"].toText(), QStringLiteral("Note P-1"));
        QCOMPARE(rows["Name"].toText(), QStringLiteral("Maple Court P1"));
        QCOMPARE(rows["UnitNumber"].toText(), QStringLiteral("101"));
        QVERIFY(rows["BankCode"].isNull());
        // The property and the unit have different accounts in the test data, so a procedure that
        // reads the wrong one of the two is caught.
        QCOMPARE(rows["AccRent"].toText(), QString(unitAccounts ? "4400-100" : "4000-100"));
        QCOMPARE(rows["AccMaint"].toText(), QString(unitAccounts ? "4500-100" : "4100-100"));
        // The cash lists carry number, type and date as Invoice, PayType and InvDate. The checks
        // after this block read columns of the accrual lists, so the cash runs have to end here.
        if (cash) {
            QCOMPARE(rows["Invoice"].toText(), QStringLiteral("P-1"));
            QCOMPARE(rows["PayType"].toText(), QStringLiteral("CHQ"));
            QCOMPARE(rows["InvDate"].toDate(), April);
            return;
        }
        QCOMPARE(rows["Code"].toText(), QStringLiteral("CHQ"));
        QCOMPARE(rows["PayDate"].toDate(), April);
        // TransType is 1 for P-1, which spends a credit note, and 0 for P-3 further down, which
        // spends nothing.
        QCOMPARE(rows["TransType"].toInt(), 1);
        QCOMPARE(rows["CreditNotes_ID"].toInt(), credit);
        QCOMPARE(rows["Prepayments_ID"].toInt(), 0);
        QCOMPARE(rows["CNDoc"].toText(), QStringLiteral("CN-7"));
        QVERIFY(rows["PPDoc"].isNull());

        // The spent prepayment's ledger number comes as stored; the export trims and capitalises.
        QVERIFY(moveTo(rows, "PaymentNum", "P-4"));
        QCOMPARE(rows["Prepayments_ID"].toInt(), prepaid);
        QCOMPARE(rows["CreditNotes_ID"].toInt(), 0);
        QCOMPARE(rows["PPDoc"].toText(), QStringLiteral("ab-0107"));
        QVERIFY(rows["CNDoc"].isNull());

        // P-3 is the plain case: with nothing spent, both IDs must come back as 0 and both
        // document numbers as Null.
        QVERIFY(moveTo(rows, "PaymentNum", "P-3"));
        QCOMPARE(rows["TransType"].toInt(), 0);
        QCOMPARE(rows["Prepayments_ID"].toInt(), 0);
        QCOMPARE(rows["CreditNotes_ID"].toInt(), 0);
        QVERIFY(rows["CNDoc"].isNull() && rows["PPDoc"].isNull());
    }

    // A bank code is data, never part of a statement: each comes back exactly as stored, a
    // Null one as Null and a blank one as blank, whatever it holds.
    void bankCodesComeBackAsStored_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("numberColumn");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " payments")) << backend << "sprExportPayments" << "PaymentNum";
            QTest::newRow(qPrintable(backend + " cash payments")) << backend << "sprExportCashPaymentsUGL" << "Invoice";
            QTest::newRow(qPrintable(backend + " prepayments")) << backend << "sprExportPrepayments" << "PrePayNumber";
        }
    }
    void bankCodesComeBackAsStored()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, procedure);
        QFETCH(QString, numberColumn);
        const Tenancy t = sampleTenancy(conn);
        // The list covers a difference in case only, Null, empty, blanks only, and text with SQL
        // keywords or quotes. Because the values are not a usable key, each is stored under its
        // own number, D-0 to D-6, and looked up by that.
        const QVariantList codes{"B1", "b1", QVariant(), "", "  ", "B1 OR 1=1", "b' OR '1"};
        for (int i = 0; i < codes.size(); ++i) {
            const QString number = QStringLiteral("D-%1").arg(i);
            // The number column tells which table the procedure reads, and so which kind of
            // receipt has to be created.
            if (numberColumn == "PrePayNumber")
                addPrepayment(conn, t, number, "1", 0, codes.at(i));
            else
                addPayment(conn, t, number, "1", 0, April, codes.at(i));
        }
        data::Recordset rows;
        QVERIFY2(call(conn, procedure, {}, &rows), qPrintable(errorText(conn)));
        // The count shows that no code made its row vanish or repeat, before the rows are checked
        // one by one.
        QCOMPARE(rows.recordCount(), codes.size());
        for (int i = 0; i < codes.size(); ++i) {
            QVERIFY(moveTo(rows, numberColumn.toLatin1(), QStringLiteral("D-%1").arg(i)));
            // Null and empty both give an empty string in the text comparison, so only this check
            // tells D-2 (Null) from D-3 (empty).
            QCOMPARE(rows["BankCode"].isNull(), codes.at(i).isNull());
            QCOMPARE(rows["BankCode"].toText(), codes.at(i).toString());
        }
    }

    // One row per allocation in the order applied: a rent or charge by its number, a spent
    // credit note or prepayment by the number the ledger keeps it under, which is empty until
    // it was exported; the IDs of the kinds not paid are 0.
    void paymentDetailsListEachAllocation_data() { TestDatabase::addBackendData(); }
    void paymentDetailsListEachAllocation()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, "r-1", money("6").raw(), 1);
        const int chargeId = charge(conn, t.tenantId, t.unitId, "C-1", money("4").raw(), 1);
        const int credit = dbtest::creditNote(conn, t.tenantId, t.unitId, "CN-7", money("3").raw(), 2);
        // The trailing space is deliberate: the procedure must return the ledger number untrimmed,
        // and the expected row below contains the same space.
        QVERIFY(setLedgerNumber(conn, "CreditNotes", credit, "CN-7 "));
        const int prepaid = dbtest::prepayment(conn, t.tenantId, t.unitId, "PP-1", money("2").raw(), 3);
        QVERIFY(setLedgerNumber(conn, "Prepayments", prepaid, "AB-0107"));
        const int neverExported = dbtest::prepayment(conn, t.tenantId, t.unitId, "PP-2", money("5").raw());

        const int paid = dbtest::payment(conn, t.tenantId, t.unitId, "P-1", money("20").raw());
        const int other = dbtest::payment(conn, t.tenantId, t.unitId, "P-2", money("1").raw());
        const int none = dbtest::payment(conn, t.tenantId, t.unitId, "P-3", money("1").raw());
        // This allocation of another payment goes to the same rent and is entered first. If the
        // procedure selected by rent, or ignored its PID, an extra row of 1 would appear.
        QVERIFY(allocation(conn, other, rentId, 0, money("1").raw()));
        QVERIFY(allocation(conn, paid, rentId, 0, money("6").raw()));
        QVERIFY(allocation(conn, paid, 0, chargeId, money("4").raw()));
        // Writes an allocation that spends a credit note or a prepayment, with 0 for the other.
        // The credit note comes first here, the reverse of the order used by the support function
        // spends.
        auto spent = [&](int creditId, int prepaymentId, const char *amount) {
            return insertRow(conn, "PaymentDetails",
                             {{"Payments_ID", paid}, {"CreditNotes_ID", creditId}, {"Prepayments_ID", prepaymentId},
                              {"AMOUNT", money(amount).raw()}});
        };
        QVERIFY(spent(credit, 0, "3"));
        QVERIFY(spent(0, prepaid, "2"));
        QVERIFY(spent(0, neverExported, "5"));

        // Holds no prepayment ID, because the procedure's other columns already identify such a
        // row: all three IDs are 0, and PPDoc has the ledger number or is Null if there is none.
        struct Expected
        {
            int rents, charges, creditNotes;
            QVariant rentNum, chargeNum, cnDoc, ppDoc;
            const char *amount;
        };
        // The entries follow the order of the inserts above, and their amounts 6, 4, 3, 2 and 5
        // add up to the payment of 20.
        const QList<Expected> expected{
            {rentId, 0, 0, "r-1", QVariant(), QVariant(), QVariant(), "6"},
            {0, chargeId, 0, QVariant(), "C-1", QVariant(), QVariant(), "4"},
            {0, 0, credit, QVariant(), QVariant(), "CN-7 ", QVariant(), "3"},
            {0, 0, 0, QVariant(), QVariant(), QVariant(), "AB-0107", "2"},
            {0, 0, 0, QVariant(), QVariant(), QVariant(), QVariant(), "5"},
        };
        data::Recordset rows;
        QVERIFY2(call(conn, "sprExportPaymentDetails", {intArg("PID", paid)}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), expected.size());
        // Rows are matched by position and not looked up, which makes the order of application
        // part of what is tested.
        for (int r = 0; r < expected.size(); ++r) {
            rows.move(r);
            const Expected &e = expected.at(r);
            QCOMPARE(rows["Rents_ID"].toInt(), e.rents);
            QCOMPARE(rows["Charges_ID"].toInt(), e.charges);
            QVERIFY(!rows["CreditNotes_ID"].isNull());
            QCOMPARE(rows["CreditNotes_ID"].toInt(), e.creditNotes);
            QCOMPARE(rows["RentNum"].isNull(), e.rentNum.isNull());
            QCOMPARE(rows["RentNum"].toText(), e.rentNum.toString());
            QCOMPARE(rows["ChargeNum"].toText(), e.chargeNum.toString());
            QCOMPARE(rows["CNDoc"].isNull(), e.cnDoc.isNull());
            QCOMPARE(rows["CNDoc"].toText(), e.cnDoc.toString());
            QCOMPARE(rows["PPDoc"].isNull(), e.ppDoc.isNull());
            QCOMPARE(rows["PPDoc"].toText(), e.ppDoc.toString());
            QCOMPARE(rows["Amount"].toCurrency(), money(e.amount));
        }

        // A payment without allocations is a successful call with no rows, not an error. Using the
        // same recordset again also shows that the five earlier rows are replaced.
        QVERIFY(call(conn, "sprExportPaymentDetails", {intArg("PID", none)}, &rows));
        QCOMPARE(rows.recordCount(), 0);
    }

    // The export reads the allocations of a whole run at once, a few hundred payments a
    // statement: each payment still gets only its own, in the order applied, as the
    // procedure gives them for that payment alone.
    void runReadGivesEachPaymentItsOwnAllocations_data() { TestDatabase::addBackendData(); }
    void runReadGivesEachPaymentItsOwnAllocations()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, "R-1", money("9000").raw());
        // More payments than one statement takes; a third paid nothing, a third once and a
        // third twice, their allocations entered in turns so that the IDs interleave.
        const int count = 450;
        QList<qint32> payments;
        {
            // Groups the 450 payments and 450 allocations into one transaction. The block ends it
            // before the read starts.
            data::Transaction transaction(conn);
            for (int i = 0; i < count; ++i)
                payments.append(dbtest::payment(conn, t.tenantId, t.unitId, QStringLiteral("P-%1").arg(i), 1));
            for (int pass = 1; pass <= 2; ++pass) {
                for (int i = 0; i < count; ++i) {
                    // The remainder of i by 3 is the number of allocations: 0 never passes, 1
                    // passes in the first round only, 2 in both. The amount encodes round and
                    // payment, and i stays below 10000, so no two are alike: payment 5 gets 10005,
                    // then 20005.
                    if (i % 3 >= pass)
                        QVERIFY(allocation(conn, payments.at(i), rentId, 0, pass * 10000 + i));
                }
            }
            QVERIFY(transaction.commit());
        }
        ledgerexport::RowsByKey read;
        // The first ID is given again at the end of the keys, so the read has to cope with a
        // repeated key, here one that lies far from its first use.
        QVERIFY2(read.read(conn, "ExportAllocations", "Payments_ID", "ID", payments + QList<qint32>{payments.first()}),
                 qPrintable(errorText(conn)));
        for (int i = 0; i < count; ++i) {
            data::Recordset rows = read.rowsOf(payments.at(i));
            QCOMPARE(rows.recordCount(), i % 3);
            for (int r = 0; r < rows.recordCount(); ++r) {
                rows.move(r);
                // Row r must come from round r + 1, so this checks owner and order at once: rows
                // of payment 449 must read 10449 and then 20449.
                QCOMPARE(rows["Amount"].toCurrency().raw(), (r + 1) * 10000 + i);
            }
        }
        // A key that was not part of the read gives an empty recordset.
        QCOMPARE(read.rowsOf(payments.last() + 1).recordCount(), 0);

        // The last payment has two allocations (449 leaves 2 when divided by 3), so there is an
        // order to compare. Field names are taken from the procedure's result, so the bulk read
        // may carry further columns without failing.
        data::Recordset alone;
        QVERIFY(call(conn, "sprExportPaymentDetails", {intArg("PID", payments.last())}, &alone));
        data::Recordset together = read.rowsOf(payments.last());
        QCOMPARE(together.recordCount(), alone.recordCount());
        for (int r = 0; r < alone.recordCount(); ++r) {
            alone.move(r);
            together.move(r);
            for (const QString &name : alone.fieldNames())
                QCOMPARE(together[name].value(), alone[name].value());
        }
    }

    // The prepayments not yet exported, by number; the ID of a listed row is the prepayment the
    // export stamps, after which it is no longer listed.
    void prepaymentListHoldsWhatIsNotExported_data() { TestDatabase::addBackendData(); }
    void prepaymentListHoldsWhatIsNotExported()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int cheque = optionRow(conn, "PaymentType", "CHQ", "Cheque");
        // PP-2 is entered before PP-1, so the order by number is the opposite of the order by ID.
        const int second = addPrepayment(conn, t, "PP-2", "25.5", 0, "B2");
        QVERIFY(exec(conn, "UPDATE [Prepayments] SET [PaymentType_ID] = ? WHERE [ID] = ?;", {cheque, second}));
        const int first = addPrepayment(conn, t, "PP-1", "3", 0, QVariant());
        const int exported = addPrepayment(conn, t, "PP-0", "4", 6, "B2");
        QVERIFY(setLedgerNumber(conn, "Prepayments", exported, "PP-0"));

        data::Recordset rows;
        QVERIFY2(call(conn, "sprExportPrepayments", {}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(column(rows, "PrePayNumber"), (QStringList{"PP-1", "PP-2"}));
        QCOMPARE(column(rows, "ID"), (QStringList{QString::number(first), QString::number(second)}));
        // PP-1 was given no payment type; it must stay in the list with an empty code.
        QCOMPARE(column(rows, "Code"), (QStringList{"", "CHQ"}));
        QVERIFY(moveTo(rows, "PrePayNumber", "PP-2"));
        QVERIFY(!rows["APBatch_ID"].isNull());
        QCOMPARE(rows["APBatch_ID"].toInt(), 0);
        QVERIFY(rows["APDocNum"].isNull());
        QCOMPARE(rows["TenantNumber"].toText(), QStringLiteral("T1"));
        QCOMPARE(rows["FirstName"].toText(), QStringLiteral("Ada"));
        QCOMPARE(rows["LastName"].toText(), QStringLiteral("Okafor"));
        QCOMPARE(rows["Phone1"].toText(), QStringLiteral("(519) 555-0101"));
        QCOMPARE(rows["Amount"].toCurrency(), money("25.5"));
        QCOMPARE(rows["PrePayDate"].toDate(), April);
        QCOMPARE(rows["Comment"].toText(), QStringLiteral("Held for PP-2"));
        QCOMPARE(rows["Name"].toText(), QStringLiteral("Maple Court P1"));
        QCOMPARE(rows["UnitNumber"].toText(), QStringLiteral("101"));
        QCOMPARE(rows["BankCode"].toText(), QStringLiteral("B2"));

        // The stamp uses the ID read from the current row, still PP-2 after moveTo, and not the
        // variable second. That PP-2 alone then leaves the list proves that the ID column
        // identifies the right prepayment.
        QVERIFY(exec(conn, "UPDATE [Prepayments] SET [APBatch_ID] = ?, [APDocNum] = ? WHERE [ID] = ?;",
                     {7, "PP-2", rows["ID"].toInt()}));
        QVERIFY(call(conn, "sprExportPrepayments", {}, &rows));
        QCOMPARE(column(rows, "PrePayNumber"), QStringList{"PP-1"});
    }
};

// Registers the class with the test runner. Because the Q_OBJECT class is defined in a source
// file, its moc output has to be included after the class, as the last line does.
TENMORA_TEST(TestReceiptProcedures)
#include "tst_ReceiptProcedures.moc"
