/*
 * Exercises the functions that write rents, charges, credit notes, payments and prepayments
 * against a real database on the available backends. A test typically opens a database, adds a
 * sample tenancy, fills a record, hands it to a writer and reads the row back with plain SQL, so
 * the writer is not checked against itself. Inserts write the new key and final number back into
 * the record passed in, and later updates, marks and payment details depend on that key. Automatic
 * numbers come from the single AutoNumber row, which several tests set to known values first.
 * Refused writes are followed by checks that nothing was stored, and usually by clearing the
 * connection's error list.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/documents/DocumentRecords.h"
#include "program/documents/DocumentWriters.h"

#include <QTest>

using namespace dbtest;
using namespace documents;

namespace {

// The parsed result is dereferenced unchecked, so the text must be a valid plain amount such as
// "12.50". Building amounts from text keeps binary floating point out of the expected values.
Currency money(const char *text) { return *Currency::fromPlainString(QString::fromLatin1(text)); }

// A table name cannot be bound as a parameter, so it is pasted into the statement; pass only fixed
// names, as the callers here do.
int count(data::Connection &c, const QString &table)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM [%1];").arg(table)).toInt();
}

// A stored row's columns apart from its key, number and entry time, for comparing a row
// stored among many with the same row stored alone.
QStringList storedColumns(data::Connection &c, const QString &table, int id)
{
    // The key is bound while the table name is pasted in, so the same query serves rents, payments
    // and prepayments.
    data::Recordset row = c.query(QStringLiteral("SELECT * FROM [%1] WHERE [ID] = ?;").arg(table), {id});
    QStringList cells;
    // A missing row gives an empty list, and two missing rows would therefore compare equal.
    // Callers establish by other checks that the rows exist.
    if (row.isEmpty())
        return cells;
    row.moveFirst();
    for (int i = 0; i < row.fieldCount(); ++i) {
        const QString name = row.fieldName(i);
        // The suffix tests are case-sensitive and drop any column ending in Num or Number, RentNum
        // and PaymentNum among them. Entered is matched whole, so EnteredBy stays in the
        // comparison and both rows must name the same user.
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || name.endsWith(QLatin1String("Num"))
            || name.endsWith(QLatin1String("Number")) || name.compare(QLatin1String("Entered"), Qt::CaseInsensitive) == 0)
            continue;
        // Null is spelled out so that a column left null by one writer and set to empty text by
        // the other shows up as a difference. The column name is kept in the cell so that a failed
        // comparison says which column differs.
        cells << name + QLatin1Char('=') + (row.field(i).isNull() ? QStringLiteral("null") : row.field(i).toText());
    }
    return cells;
}

}

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data, so the two must be renamed together. The class has no fields: tests share
// nothing through it, and their exact row counts rely on document tables that start out empty.
class TestDocumentWriters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rentNumberJoinsTenantMonthAndYear()
    {
        // The tenant number is trimmed and followed by a dash, two digits of month and two of
        // year: May 2007 gives 0507, December 2010 gives 1210. The day plays no part.
        QCOMPARE(RentNumber(QStringLiteral("T100"), QDate(2007, 5, 1)), QStringLiteral("T100-0507"));
        QCOMPARE(RentNumber(QStringLiteral(" T7 "), QDate(2010, 12, 31)), QStringLiteral("T7-1210"));
    }

    void aRentIsStoredWholeAndASecondForTheMonthRefused_data() { TestDatabase::addBackendData(); }
    void aRentIsStoredWholeAndASecondForTheMonthRefused()
    {
        // The macro brings conn into scope as well as db, and also backend, which a later test
        // uses without fetching it.
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        // The record is filled by position, so reordering its fields would change what these
        // values mean. The key starts at 0 and is set by the insert. The two dates differ, so
        // storing the wrong one as DueDate would be noticed below.
        RentRecord rent{0, t.tenantId, t.unitId, 14, QStringLiteral("T1-0507"), QDate(2007, 5, 1), QDate(2007, 5, 3),
                        money("99999.99"), QStringLiteral("May 2007 rent.")};
        QVERIFY2(insertRent(conn, rent, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        QVERIFY(rent.id > 0);
        data::Recordset row = conn.query(QStringLiteral("SELECT * FROM [Rents] WHERE [ID] = ?;"), {rent.id});
        QCOMPARE(row[QStringLiteral("Tenant_ID")].toInt(), t.tenantId);
        QCOMPARE(row[QStringLiteral("PaymentType_ID")].toInt(), 14);
        QCOMPARE(row[QStringLiteral("RentNum")].toText(), QStringLiteral("T1-0507"));
        QCOMPARE(row[QStringLiteral("DueDate")].toDateTime().date(), QDate(2007, 5, 3));
        // Amounts are exact: the single-precision 99999.9921875 of old is gone.
        QCOMPARE(row[QStringLiteral("Amount")].toCurrency(), money("99999.99"));
        QCOMPARE(row[QStringLiteral("Paid")].toInt(), 0);
        QCOMPARE(row[QStringLiteral("EnteredBy")].toText(), QStringLiteral("ADMIN"));

        // The copy keeps tenant, unit, dates and number and changes only the key and the amount,
        // so a different amount is not enough to make a second rent for the month acceptable. The
        // refused record must keep its key of 0.
        RentRecord again = rent;
        again.id = 0;
        again.amount = money("1.00");
        QVERIFY(!insertRent(conn, again, QStringLiteral("ADMIN")));
        QCOMPARE(again.id, 0);
        QCOMPARE(count(conn, QStringLiteral("Rents")), 1);
        conn.errors().clear();

        // The first record still carries the key of the stored row, which is how the update finds
        // it. A different user name is passed so that MaintainedBy can be told apart from
        // EnteredBy.
        rent.amount = money("650.00");
        rent.paymentTypeId = 15;
        // The apostrophe has to come back unchanged, which would fail if the text were pasted into
        // the statement unescaped.
        rent.comment = QStringLiteral("Tenant's correction");
        QVERIFY2(updateRent(conn, rent, QStringLiteral("CLERK")), qPrintable(errorText(conn)));
        row = conn.query(QStringLiteral("SELECT * FROM [Rents] WHERE [ID] = ?;"), {rent.id});
        QCOMPARE(row[QStringLiteral("Amount")].toCurrency(), money("650.00"));
        QCOMPARE(row[QStringLiteral("Comment")].toText(), QStringLiteral("Tenant's correction"));
        QCOMPARE(row[QStringLiteral("MaintainedBy")].toText(), QStringLiteral("CLERK"));
        QCOMPARE(row[QStringLiteral("RentNum")].toText(), QStringLiteral("T1-0507"));
    }

    // Charges and credit notes share the numbering contract: a typed number is stored
    // trimmed and Auto is not read; an empty one takes the kind's next number.
    void chargesAndCreditNotesAreNumberedAsSent_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("creditNote");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Two kinds times two ways of numbering make four rows for each backend, with the backend
        // and kind in the row name to keep the names distinct.
        for (const QString &backend : TestDatabase::backends()) {
            for (bool credit : {false, true}) {
                const QString kind = credit ? QStringLiteral(" credit note") : QStringLiteral(" charge");
                QTest::newRow(qPrintable(backend + kind + QStringLiteral(" typed with blanks")))
                    << backend << credit << QStringLiteral("  CH-9 ") << QStringLiteral("CH-9");
                // The expected number is the prefix XY followed by 42 padded to four digits,
                // matching the values the test puts into AutoNumber.
                QTest::newRow(qPrintable(backend + kind + QStringLiteral(" automatic")))
                    << backend << credit << QString() << QStringLiteral("XY0042");
            }
        }
    }
    void chargesAndCreditNotesAreNumberedAsSent()
    {
        DBTEST_OPEN(db);
        QFETCH(bool, creditNote);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Both kinds get the same prefix and counter, so one expected number serves charges and
        // credit notes alike.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ChaPrefix] = 'XY', [ChaNumber] = 42, "
                                          "[CreditPrefix] = 'XY', [CreditNumber] = 42;")));
        const Tenancy t = sampleTenancy(conn);
        const QString table = creditNote ? QStringLiteral("CreditNotes") : QStringLiteral("Charges");
        const QString column = creditNote ? QStringLiteral("CreditNumber") : QStringLiteral("ChargeNum");
        // The records live only inside their branches, so the key and number are copied out for
        // the checks that both kinds share.
        qint32 id = 0;
        QString number;
        if (creditNote) {
            CreditNoteRecord note{0, t.tenantId, t.unitId, typed, QDate(2024, 2, 29), money("12.50"), QStringLiteral("Refund")};
            QVERIFY2(insertCreditNote(conn, note, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
            id = note.id;
            // The number must be copied before the record's own is overwritten below, or the check
            // would compare against the overwritten text.
            number = note.number;
            note.amount = money("13.75");
            // The record now disagrees with the stored row on purpose: if the update did send the
            // number, the later read would find this text.
            note.number = QStringLiteral("IGNORED");
            QVERIFY2(updateCreditNote(conn, note, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        } else {
            ChargeRecord charge{0, t.tenantId, t.unitId, 20, typed, QDate(2024, 2, 29), QDate(2024, 3, 14),
                                money("12.50"), QStringLiteral("Key")};
            QVERIFY2(insertCharge(conn, charge, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
            id = charge.id;
            number = charge.number;
            charge.amount = money("13.75");
            charge.number = QStringLiteral("IGNORED");
            // The update runs under a different user than the insert, so finding that name in
            // MaintainedBy shows it came from the update.
            QVERIFY2(updateCharge(conn, charge, QStringLiteral("ACCUSER")), qPrintable(errorText(conn)));
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Charges] WHERE [ID] = ?;"), {id}).toString(),
                     QStringLiteral("ACCUSER"));
        }
        QVERIFY(id > 0);
        QCOMPARE(number, stored);
        // The update sends no number: the stored one stays.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = ?;").arg(column, table), {id}).toString(), stored);
        // The column is read as a whole number and compared with the amount's raw value, so no
        // rounding can hide a difference.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toLongLong(),
                 money("13.75").raw());
        // The counter moves only when it is used: an automatic number takes 42 and leaves 43, a
        // typed one leaves 42 for the next document.
        const int next = scalar(conn, QStringLiteral("SELECT [%1] FROM [AutoNumber];")
                                          .arg(creditNote ? QStringLiteral("CreditNumber") : QStringLiteral("ChaNumber"))).toInt();
        QCOMPARE(next, typed.isEmpty() ? 43 : 42);
    }

    void aNumberTooLongIsRefusedBeforeAnythingIsSent_data() { TestDatabase::addBackendData(); }
    void aNumberTooLongIsRefusedBeforeAnythingIsSent()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        // Thirty-one characters is more than the writers accept for a number; the content is plain
        // digits, so only the length can be objected to.
        const QString longNumber = QString(31, QLatin1Char('7'));
        ChargeRecord charge{0, t.tenantId, t.unitId, 20, longNumber, QDate(2024, 1, 1), QDate(2024, 1, 15), money("5"), {}};
        QVERIFY(!insertCharge(conn, charge, QStringLiteral("ADMIN")));
        QCOMPARE(charge.id, 0);
        QVERIFY(!conn.errors().isEmpty());
        conn.errors().clear();
        // The payment writer gets the same overlong number, so the refusal is checked for two
        // kinds of document.
        PaymentRecord payment;
        payment.tenantId = t.tenantId;
        payment.unitId = t.unitId;
        payment.number = longNumber;
        payment.payDate = QDate(2024, 1, 1);
        QVERIFY(!insertPayment(conn, payment, QStringLiteral("ADMIN")));
        // Counts cannot be negative, so a sum of 0 proves that both tables are empty.
        QCOMPARE(count(conn, QStringLiteral("Charges")) + count(conn, QStringLiteral("Payments")), 0);
        // The charge counter still stands at its starting value of 1, so the refused insert used
        // up no automatic number.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [ChaNumber] FROM [AutoNumber];")).toInt(), 1);
    }

    void numberChecksCompareTrimmedWithinTheirOwnKind_data() { TestDatabase::addBackendData(); }
    void numberChecksCompareTrimmedWithinTheirOwnKind()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        // The number holds an apostrophe to test how the later lookup passes it on. The amount
        // lies beyond single precision, where the nearest value to 100000.01 is 100000.0078125.
        PrepaymentRecord pre{0, t.tenantId, t.unitId, 3, QStringLiteral("O'Neil-1"), QDate(2024, 1, 2), money("100000.01"),
                             QStringLiteral("Pat"), {}, QStringLiteral("TD")};
        QVERIFY2(insertPrepayment(conn, pre, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [Prepayments];")).toLongLong(), money("100000.01").raw());
        // These two rows come from the test helpers rather than the writers under test, and give
        // the charge and rent checks a number to find.
        charge(conn, t.tenantId, t.unitId, QStringLiteral("C-1"), 10000);
        rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0124"), 10000);

        // The blanks around the argument are ignored and the number is found. The same text is
        // free as a payment number, because each check looks only among its own kind; C-1 below is
        // likewise taken as a charge but free as a credit note.
        QCOMPARE(prepaymentNumberUse(conn, QStringLiteral(" O'Neil-1  ")), NumberUse::Taken);
        QCOMPARE(paymentNumberUse(conn, QStringLiteral("O'Neil-1")), NumberUse::Free);
        QCOMPARE(chargeNumberUse(conn, QStringLiteral("C-1 ")), NumberUse::Taken);
        QCOMPARE(creditNumberUse(conn, QStringLiteral("C-1")), NumberUse::Free);
        QCOMPARE(rentNumberUse(conn, QStringLiteral("T1-0124")), NumberUse::Taken);
        QCOMPARE(rentNumberUse(conn, QStringLiteral("T1-0224")), NumberUse::Free);
        // A blank number is free without asking; a broken connection is a failure, not "free".
        conn.close();
        // This must stay after the other checks, since the connection is closed from here on.
        // Three blanks trim to nothing and need no query, so the answer is still Free.
        QCOMPARE(chargeNumberUse(conn, QStringLiteral("   ")), NumberUse::Free);
        QCOMPARE(chargeNumberUse(conn, QStringLiteral("C-1")), NumberUse::Failed);
    }

    // The rent run's payment is always numbered by the insert, whatever the payment flag.
    void aPaymentWithItsAllocationAndMarks_data() { TestDatabase::addBackendData(); }
    void aPaymentWithItsAllocationAndMarks()
    {
        DBTEST_OPEN(db);
        // The payment flag is switched off and the counter set to 9, so P0009 below can only come
        // from the insert numbering the payment regardless of the flag.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ANPayment] = 0, [PayPrefix] = 'P', [PayNumber] = 9;")));
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0124"), 4500000);
        // The number is left empty, which asks the insert to supply one.
        PaymentRecord payment;
        payment.tenantId = t.tenantId;
        payment.unitId = t.unitId;
        payment.paymentTypeId = 5;
        payment.payDate = QDate(2024, 1, 3);
        payment.amount = money("450.00");
        payment.comment = QStringLiteral("Auto payment for Rent T1-0124.");
        payment.bankCode = QStringLiteral("TD");
        QVERIFY2(insertPayment(conn, payment, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        QCOMPARE(payment.number, QStringLiteral("P0009"));
        // The detail needs the key that insertPayment has just set, so it cannot be written
        // earlier. The third value is the rent's key; the zeros stand for links this allocation
        // does not have, such as a charge.
        QVERIFY(insertPaymentDetail(conn, {payment.id, 0, rentId, 0, 0, money("450.00")}));
        QVERIFY(markRentPaid(conn, rentId));
        // Only the payment row changes: the payment reads 400.00 afterwards while its detail keeps
        // 450.00. A caller that wants the two to agree has to change the detail itself.
        QVERIFY(setPaymentAmount(conn, payment.id, money("400.00")));
        data::Recordset row = conn.query(QStringLiteral("SELECT * FROM [Payments];"));
        QCOMPARE(row[QStringLiteral("PaymentNum")].toText(), QStringLiteral("P0009"));
        QCOMPARE(row[QStringLiteral("Amount")].toCurrency(), money("400.00"));
        QCOMPARE(row[QStringLiteral("BankCode")].toText(), QStringLiteral("TD"));
        QCOMPARE(row[QStringLiteral("Prepayments_ID")].toInt(), 0);
        row = conn.query(QStringLiteral("SELECT * FROM [PaymentDetails];"));
        QCOMPARE(row[QStringLiteral("Rents_ID")].toInt(), rentId);
        QCOMPARE(row[QStringLiteral("Charges_ID")].toInt(), 0);
        QCOMPARE(row[QStringLiteral("AMOUNT")].toCurrency(), money("450.00"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Paid] FROM [Rents];")).toInt(), 1);

        // The record did not take part in setPaymentAmount, so its amount is set again before the
        // whole record is written.
        payment.amount = money("425.00");
        QVERIFY2(updatePayment(conn, payment, QStringLiteral("ACCUSER")), qPrintable(errorText(conn)));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Payments];")).toString(), QStringLiteral("ACCUSER"));
        QVERIFY(deletePaymentDetails(conn, payment.id));
        QCOMPARE(count(conn, QStringLiteral("PaymentDetails")), 0);
    }

    // An update or a mark that reaches no row is a failure, never a quiet success.
    // Rows stored many at once, across several blocks, each get their own key and are
    // stored as the single writer stores one; a blank number is numbered in turn.
    void manyRowsAreStoredAsOneIsWithTheirOwnKeys_data() { TestDatabase::addBackendData(); }
    void manyRowsAreStoredAsOneIsWithTheirOwnKeys()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        // With the prefix AP and the counter at 7, the first payment without a number becomes
        // AP0007.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [PayPrefix] = 'AP', [PayNumber] = 7;")));
        const int many = 230;
        // This rent goes through the single-row writer and serves as the pattern that the rows
        // written in bulk are compared with.
        RentRecord alone{0, t.tenantId, t.unitId, 14, QStringLiteral("ALONE"), QDate(2024, 4, 1), QDate(2024, 4, 5),
                         money("812.50"), QStringLiteral("April 2024 rent.")};
        QVERIFY2(insertRent(conn, alone, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        QVector<RentRecord> rents;
        for (int i = 0; i < many; ++i) {
            // The copy brings along the stored rent's key, so it is reset to mark the record as
            // new.
            RentRecord r = alone;
            r.id = 0;
            // The blanks around the number must be gone both from the stored row and from the
            // record handed back: " R0 " becomes "R0".
            r.number = QStringLiteral(" R%1 ").arg(i);
            rents << r;
        }
        QVERIFY2(insertRents(conn, rents, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        // The extra row is the rent stored alone beforehand, giving 231.
        QCOMPARE(count(conn, QStringLiteral("Rents")), many + 1);
        for (int i = 0; i < many; ++i) {
            QCOMPARE(rents[i].number, QStringLiteral("R%1").arg(i));
            // Looking each row up by the key it was handed catches keys given out in the wrong
            // order, which a count would miss.
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [RentNum] FROM [Rents] WHERE [ID] = ?;"), {rents[i].id}).toString(),
                     rents[i].number);
        }
        // The last rent is compared because it belongs to the final block, which may be shorter
        // than the others and so be written by a different statement.
        QCOMPARE(storedColumns(conn, QStringLiteral("Rents"), rents.last().id),
                 storedColumns(conn, QStringLiteral("Rents"), alone.id));

        PaymentRecord single;
        single.tenantId = t.tenantId;
        single.unitId = t.unitId;
        single.paymentTypeId = 3;
        single.number = QStringLiteral("P-ALONE");
        single.payDate = QDate(2024, 4, 5);
        single.amount = money("812.50");
        single.payor = QStringLiteral("Ada Okafor");
        single.comment = QStringLiteral("Auto payment for Rent R0.");
        single.bankCode = QStringLiteral("TD");
        QVERIFY2(insertPayment(conn, single, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        QVector<PaymentRecord> payments;
        QVector<PaymentDetailRecord> details;
        for (int i = 0; i < many; ++i) {
            // Unlike the rents, these copies keep the key of the payment stored alone. The lookups
            // by key below succeed only if insertPayments replaces it in every record.
            PaymentRecord p = single;
            // One in a hundred comes without a number and takes the next automatic one.
            p.number = i % 100 == 50 ? QString() : QStringLiteral("P%1").arg(i);
            payments << p;
        }
        QVERIFY2(insertPayments(conn, payments, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        // Within 230 rows the remainder is 50 at positions 50 and 150 only. They take 7 and 8 in
        // list order, although whole runs of typed numbers lie between them.
        QCOMPARE(payments[50].number, QStringLiteral("AP0007"));
        QCOMPARE(payments[150].number, QStringLiteral("AP0008"));
        for (int i = 0; i < many; ++i) {
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [PaymentNum] FROM [Payments] WHERE [ID] = ?;"), {payments[i].id})
                         .toString(),
                     payments[i].number);
            // Payment i is tied to rent i, which works only because both bulk inserts keep the
            // order of their lists. The details can be built only now that the payments have their
            // keys.
            details.append({payments[i].id, 0, rents[i].id, 0, 0, money("812.50")});
        }
        QCOMPARE(storedColumns(conn, QStringLiteral("Payments"), payments.first().id),
                 storedColumns(conn, QStringLiteral("Payments"), single.id));
        QVERIFY2(insertPaymentDetails(conn, details), qPrintable(errorText(conn)));
        QCOMPARE(count(conn, QStringLiteral("PaymentDetails")), many);
        // Dropping the first letter makes P17 and R17 both 17, so the join counts the details that
        // link matching partners. AP0007 and AP0008 leave P0007 and P0008, which match no rent,
        // hence two fewer than the total of 230.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [PaymentDetails] [D] INNER JOIN [Payments] [P] "
                                             "ON [P].[ID] = [D].[Payments_ID] INNER JOIN [Rents] [R] ON [R].[ID] = [D].[Rents_ID] "
                                             "WHERE SUBSTR([P].[PaymentNum], 2) = SUBSTR([R].[RentNum], 2);"))
                     .toInt(),
                 many - 2);
        // The rent stored alone is left out of the list, so a mark that touched every row would
        // give 231 instead of 230.
        QList<qint32> paid;
        for (const RentRecord &r : rents)
            paid << r.id;
        QVERIFY2(markRentsPaid(conn, paid), qPrintable(errorText(conn)));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [Paid] <> 0;")).toInt(), many);

        PrepaymentRecord prepaid{0, t.tenantId, t.unitId, 4, QStringLiteral("PP-ALONE"), QDate(2024, 4, 5), money("37.50"),
                                 QStringLiteral("Ada Okafor"), QStringLiteral("Undistributed amount from Rent number R0."),
                                 QStringLiteral("TD")};
        QVERIFY2(insertPrepayment(conn, prepaid, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        QVector<PrepaymentRecord> prepayments;
        // The prepayments are checked with a short list, adding the case of a bulk insert of just
        // three rows.
        for (int i = 0; i < 3; ++i) {
            PrepaymentRecord p = prepaid;
            p.id = 0;
            p.number = QStringLiteral("PP%1").arg(i);
            prepayments << p;
        }
        QVERIFY2(insertPrepayments(conn, prepayments, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        QVERIFY(prepayments[2].id > 0);
        QCOMPARE(storedColumns(conn, QStringLiteral("Prepayments"), prepayments[2].id),
                 storedColumns(conn, QStringLiteral("Prepayments"), prepaid.id));
    }

    // A failure among many rows leaves none of them, and a mark that misses a rent fails.
    void aFailureAmongManyRowsStoresNone_data() { TestDatabase::addBackendData(); }
    void aFailureAmongManyRowsStoresNone()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        QVector<RentRecord> rents;
        for (int i = 0; i < 150; ++i)
            rents.append({0, t.tenantId, t.unitId, 14, QStringLiteral("R%1").arg(i), QDate(2024, 4, 1), QDate(2024, 4, 5),
                          money("10"), QString()});
        // The bad number sits at position 120, behind many good rows, so a writer that kept what
        // came before the failure would leave rows to be counted. No transaction is opened here:
        // insertRents has to leave nothing behind by itself.
        rents[120].number = QString(31, QLatin1Char('9'));
        QVERIFY(!insertRents(conn, rents, QStringLiteral("ADMIN")));
        QCOMPARE(count(conn, QStringLiteral("Rents")), 0);
        conn.errors().clear();

        // This replaces the overlong number with that of the first rent, so each number is now
        // acceptable alone and the clash between two rows is the only reason to fail.
        rents[120].number = QStringLiteral("R0");
        {
            // Here the insert runs inside the caller's transaction, which is never committed. The
            // inner block ends the guard before the rows are counted.
            data::Transaction guard(conn);
            QVERIFY(!insertRents(conn, rents, QStringLiteral("ADMIN")));
        }
        QCOMPARE(count(conn, QStringLiteral("Rents")), 0);
        conn.errors().clear();

        const int one = rent(conn, t.tenantId, t.unitId, QStringLiteral("R1"), 100000);
        // The table holds a single rent, so the second key reaches no row. One match out of two
        // must not count as success.
        QVERIFY(!markRentsPaid(conn, {one, one + 1000}));
        QVERIFY(!conn.errors().isEmpty());
    }

    // Every writer of a rent or charge sets the copies of its tenancy's names (kept for the
    // arrears list's orders) in the statement that writes the row: with the database's fill for
    // rows written without them taken away, each row still carries its tenancy's names, and
    // none without a tenancy row. A row written by a plain INSERT takes them from that fill.
    void everyDocumentWriterSetsItsTenancysNames_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("tenancyRow");
        const QStringList writers = {QStringLiteral("rent"), QStringLiteral("charge"),
                                     QStringLiteral("charge numbered automatically"), QStringLiteral("rents in blocks"),
                                     QStringLiteral("plain insert")};
        // Each backend gets seven rows: the five writers with a tenancy, and two of them again for
        // a unit without one.
        for (const QString &backend : TestDatabase::backends()) {
            for (const QString &writer : writers)
                QTest::newRow(qPrintable(backend + QLatin1Char(' ') + writer)) << backend << writer << true;
            QTest::newRow(qPrintable(backend + QStringLiteral(" rent of a unit the tenant does not hold")))
                << backend << QStringLiteral("rent") << false;
            QTest::newRow(qPrintable(backend + QStringLiteral(" plain insert for a unit the tenant does not hold")))
                << backend << QStringLiteral("plain insert") << false;
        }
    }
    void everyDocumentWriterSetsItsTenancysNames()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, writer);
        QFETCH(bool, tenancyRow);
        const Tenancy t = sampleTenancy(conn);
        // The second unit belongs to the same property but has no tenancy with this tenant, so a
        // document for it has no names to copy.
        const int otherUnit = unit(conn, t.propertyId, QStringLiteral("999"));
        const int unitId = tenancyRow ? t.unitId : otherUnit;
        QVERIFY(otherUnit > 0);
        // The plain insert keeps the triggers because they are what it tests. For the other
        // writers they are dropped, or a writer that forgot the names would be covered up by the
        // trigger.
        if (writer != QLatin1String("plain insert")) {
            for (const QString &table : {QStringLiteral("Rents"), QStringLiteral("Charges")}) {
                // PostgreSQL wants the table named when a trigger is dropped, while the other form
                // names the trigger alone. A single arg call fills both places of %1 with the
                // table name.
                const QString drop = backend == QLatin1String("postgresql")
                    ? QStringLiteral("DROP TRIGGER [%1_SortKeys_Insert] ON [%1];")
                    : QStringLiteral("DROP TRIGGER [%1_SortKeys_Insert];");
                QVERIFY2(exec(conn, drop.arg(table)), qPrintable(errorText(conn)));
            }
        }
        RentRecord rent{0, t.tenantId, unitId, 14, QStringLiteral("T1-0507"), QDate(2007, 5, 1), QDate(2007, 5, 3),
                        money("650.00"), QStringLiteral("May 2007 rent.")};
        ChargeRecord charge{0, t.tenantId, unitId, 3, QStringLiteral("CH-1"), QDate(2007, 5, 9), QDate(2007, 5, 20),
                            money("40.00"), QStringLiteral("Key")};
        // This is the number of rows expected in Rents and Charges together, and the branches that
        // write more than one row raise it.
        int written = 1;
        if (writer == QLatin1String("rent")) {
            QVERIFY2(insertRent(conn, rent, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        } else if (writer == QLatin1String("charge")) {
            QVERIFY2(insertCharge(conn, charge, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        } else if (writer == QLatin1String("charge numbered automatically")) {
            // An empty number sends the charge down the automatic numbering path, which has to set
            // the names as well.
            charge.number.clear();
            QVERIFY2(insertCharge(conn, charge, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        } else if (writer == QLatin1String("rents in blocks")) {
            // More than a block, so that a full block and a shorter one are both written; every
            // third rent is of a unit the tenant does not hold, so a block holds both.
            QVector<RentRecord> rents;
            for (int i = 0; i < 130; ++i) {
                rents << rent;
                rents.last().number = QStringLiteral("R%1").arg(i);
                // Of the 130 rents, positions 0, 3 and so on up to 129 get the other unit: 44
                // without a tenancy and 86 with one. The first and the last row are both without.
                if (i % 3 == 0)
                    rents.last().unitId = otherUnit;
            }
            written = int(rents.size());
            data::Transaction guard(conn);
            QVERIFY2(insertRents(conn, rents, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
            // Without the commit the rows would not outlast the guard, and the counts after this
            // branch would find none of them.
            QVERIFY(guard.commit());
            // Each row, with its tenancy or without, is handed its own key.
            for (const RentRecord &r : rents)
                QCOMPARE(scalar(conn, QStringLiteral("SELECT [RentNum] FROM [Rents] WHERE [ID] = ?;"), {r.id}).toString(), r.number);
        } else {
            // The local records named rent and charge hide the helpers of the same name, so the
            // namespace has to be written out here.
            QVERIFY(dbtest::rent(conn, t.tenantId, unitId, QStringLiteral("R-PLAIN"), 100000) > 0);
            QVERIFY(dbtest::charge(conn, t.tenantId, unitId, QStringLiteral("C-PLAIN"), 100000) > 0);
            written = 2;
        }
        QCOMPARE(count(conn, QStringLiteral("Rents")) + count(conn, QStringLiteral("Charges")), written);
        QCOMPARE(wrongSortKeys(conn), QStringList());
        // MAX passes over nulls, so the result is null only when no document carries a tenant
        // number. In the block case the rents without a tenancy therefore do not hide the T1 of
        // the others.
        const QVariant number = scalar(conn, QStringLiteral("SELECT MAX([SortTenantNumber]) FROM [DocumentsOwed];"));
        QCOMPARE(number.isNull() ? QString() : number.toString(), tenancyRow ? QStringLiteral("T1") : QString());
    }

    void aWriteOnAMissingRowFails_data() { TestDatabase::addBackendData(); }
    void aWriteOnAMissingRowFails()
    {
        DBTEST_OPEN(db);
        RentRecord rent;
        // No document is created in this test, so the key 4711 matches nothing in any of the
        // tables.
        rent.id = 4711;
        QVERIFY(!updateRent(conn, rent, QStringLiteral("ADMIN")));
        conn.errors().clear();
        // An SQL UPDATE that matches no row is not an error to the database, so the failure has to
        // come from the writer checking whether a row was reached.
        QVERIFY(!markChargePaid(conn, 4711));
        conn.errors().clear();
        QVERIFY(!markPrepaymentComplete(conn, 4711));
        conn.errors().clear();
        PrepaymentRecord pre;
        pre.id = 4711;
        QVERIFY(!updatePrepayment(conn, pre, QStringLiteral("ADMIN")));
    }
};

// The moc file included below must follow the class, because a Q_OBJECT class defined in a source
// file needs its generated code in the same file. Its name follows that of this source file, so
// renaming one means changing the other.
TENMORA_TEST(TestDocumentWriters)
#include "tst_DocumentWriters.moc"
