/*
 * Checks what the list readers return from a filled ListCompany: charges, credit notes, payments,
 * prepayments and arrears. The database tests store documents inside and outside March 2024, often
 * out of order, then read them with different filters and compare the numbers in the order they
 * come back. Each read replaces the rows of the one before, so one vector serves a whole test. The
 * remaining tests need no database: they pin the procedure names chosen for each filter, the cells
 * made from a payment and the columns parsed from the format strings, whose counts have to agree
 * with those cells.
 */
#include "tests/lists/ListCompany.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/documents/TransactionLists.h"

#include <QTest>

using namespace documents;

namespace {

// The first and last day of the period; the tests place documents on them and one day outside.
// March follows both dates, since constants in one file are set in the order they are written.
const QDate From(2024, 3, 1);
const QDate To(2024, 3, 31);
const ListPeriod March{From, To};

// Collects one text field from each row in list order. The key is a pointer to a member, such as
// &ChargeRow::ChargeNum, so one function serves row types that name their number differently.
template <class Row, class Key>
QStringList numbers(const QVector<Row> &rows, Key key)
{
    QStringList list;
    for (const Row &r : rows)
        list << r.*key;
    return list;
}

// The same for arrears, whose rows are rents and charges together under one Invoice field.
QStringList invoices(const QVector<ArrearsRow> &rows)
{
    return numbers(rows, &ArrearsRow::Invoice);
}

}

// Tests with a _data slot run once for each of its rows; those that read lists get one row for
// each backend, the others run once.
class TestListLoaders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // All four combinations are listed, because the two flags choose the name independently: a
    // chosen type adds "Type" at the end, and showing paid charges turns "UnPaid" into "All".
    void chargeProcedureFollowsTypeAndShowAll_data()
    {
        QTest::addColumn<bool>("typeChosen");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("All, unpaid") << false << false << "sprChargeUnPaid";
        QTest::newRow("All, with paid") << false << true << "sprChargeAll";
        QTest::newRow("a type, unpaid") << true << false << "sprChargeUnPaidType";
        QTest::newRow("a type, with paid") << true << true << "sprChargeAllType";
    }
    void chargeProcedureFollowsTypeAndShowAll()
    {
        QFETCH(bool, typeChosen);
        QFETCH(bool, showAll);
        QFETCH(QString, procedure);
        QCOMPARE(chargeProcedure(typeChosen, showAll), procedure);
    }

    // Prepayments have procedures of their own, and as with charges a chosen type adds "Type" to
    // the name.
    void paymentProcedureFollowsModeAndType()
    {
        QCOMPARE(paymentProcedure(ListKind::Payments, false), QStringLiteral("sprPaymentsAll"));
        QCOMPARE(paymentProcedure(ListKind::Payments, true), QStringLiteral("sprPaymentsAllType"));
        QCOMPARE(paymentProcedure(ListKind::Prepayments, false), QStringLiteral("sprPrepaymentsAll"));
        QCOMPARE(paymentProcedure(ListKind::Prepayments, true), QStringLiteral("sprPrepaymentsAllType"));
    }

    // Both ends of the period count; the day before and the day after do not.
    void chargesKeepThePeriodTypeAndPaidFilters_data() { TestDatabase::addBackendData(); }
    void chargesKeepThePeriodTypeAndPaidFilters()
    {
        DBTEST_OPEN(db);
        ListCompany co(conn);
        QVERIFY(co.fill());
        // The day before is 29 February, as 2024 is a leap year. CH-3 is stored before CH-1, so
        // the lists below show that the reader sorts and does not return rows as they were stored.
        co.charge(co.t1, QStringLiteral("CH-0"), From.addDays(-1), "10", co.maintenance);
        co.charge(co.t2, QStringLiteral("CH-3"), To, "30", co.maintenance, false, true, To.addDays(14));
        co.charge(co.t1, QStringLiteral("CH-1"), From, "12.34", co.maintenance);
        // The one paid charge and the one of type damage, so each filter can be seen to drop or
        // keep it alone.
        co.charge(co.t1, QStringLiteral("CH-2"), From.addDays(9), "20", co.damage, true);
        co.charge(co.t1, QStringLiteral("CH-4"), To.addDays(1), "40", co.maintenance);

        QVector<ChargeRow> rows;
        // Type 0 stands for all types, and true includes paid charges.
        QVERIFY(readCharges(conn, March, 0, true, &rows));
        QCOMPARE(numbers(rows, &ChargeRow::ChargeNum), QStringList({"CH-1", "CH-2", "CH-3"}));
        QVERIFY(readCharges(conn, March, 0, false, &rows));
        // CH-2 is left out because it is paid; the two others lie on the first and the last day
        // and stay.
        QCOMPARE(numbers(rows, &ChargeRow::ChargeNum), QStringList({"CH-1", "CH-3"}));
        QVERIFY(readCharges(conn, March, co.damage, true, &rows));
        QCOMPARE(numbers(rows, &ChargeRow::ChargeNum), QStringList({"CH-2"}));
        // The only damage charge is paid, so both filters together leave nothing. The read still
        // succeeds: an empty list is not a failure.
        QVERIFY(readCharges(conn, March, co.damage, false, &rows));
        QVERIFY(rows.isEmpty());

        QVERIFY(readCharges(conn, March, co.maintenance, false, &rows));
        QCOMPARE(rows.size(), 2);
        // CH-3, the later of the two maintenance charges. It was stored with every optional value
        // set, so its fields can be checked one by one.
        const ChargeRow &last = rows[1];
        QCOMPARE(last.TenantNumber, QStringLiteral("T2"));
        QCOMPARE(last.FirstName, QStringLiteral("Kwame"));
        QCOMPARE(last.LastName, QStringLiteral("Boateng"));
        QCOMPARE(last.Name, QStringLiteral("Maple Court P2"));
        QCOMPARE(last.UnitNumber, QStringLiteral("102"));
        QCOMPARE(last.Tenant_ID, co.t2.tenantId);
        QCOMPARE(last.Unit_ID, co.t2.unitId);
        QCOMPARE(last.ChargeType_ID, co.maintenance);
        QCOMPARE(last.Amount.raw(), ListCompany::raw("30"));
        QCOMPARE(last.ChargeDate, To);
        QCOMPARE(last.DueDate, To.addDays(14));
        QVERIFY(last.Printed);
        QCOMPARE(rows[0].Amount.raw(), ListCompany::raw("12.34"));
        // CH-1 was stored without a due date and comes back with an invalid one; charges do not
        // fall back to the date issued, as arrears do.
        QVERIFY(!rows[0].DueDate.isValid());
    }

    // One applied and one open credit note lie on the two ends of the period, with one more on the
    // day before and one on the day after.
    void creditNotesShowAppliedOnlyWhenAsked_data() { TestDatabase::addBackendData(); }
    void creditNotesShowAppliedOnlyWhenAsked()
    {
        DBTEST_OPEN(db);
        ListCompany co(conn);
        QVERIFY(co.fill());
        // Applied and dated on the last day, but stored first: it must be missing from the first
        // read and come second in the other.
        co.creditNote(co.t1, QStringLiteral("CN-2"), To, "5", true);
        co.creditNote(co.t2, QStringLiteral("CN-1"), From, "7.50");
        co.creditNote(co.t1, QStringLiteral("CN-0"), From.addDays(-1), "9");
        co.creditNote(co.t1, QStringLiteral("CN-9"), To.addDays(1), "9");

        QVector<CreditNoteRow> rows;
        QVERIFY(readCreditNotes(conn, March, false, &rows));
        QCOMPARE(numbers(rows, &CreditNoteRow::CreditNumber), QStringList({"CN-1"}));
        QVERIFY(readCreditNotes(conn, March, true, &rows));
        QCOMPARE(numbers(rows, &CreditNoteRow::CreditNumber), QStringList({"CN-1", "CN-2"}));
        QVERIFY(rows[1].Applied);
        QCOMPARE(rows[0].TenantNumber, QStringLiteral("T2"));
        QCOMPARE(rows[0].Amount.raw(), ListCompany::raw("7.50"));
    }

    // Payments and prepayments share the row type PaymentRow but are separate lists. Both are
    // stored here at once, so a reader that mixed them would show a PRE number among the payments.
    void paymentsAndPrepaymentsKeepThePeriodAndType_data() { TestDatabase::addBackendData(); }
    void paymentsAndPrepaymentsKeepThePeriodAndType()
    {
        DBTEST_OPEN(db);
        ListCompany co(conn);
        QVERIFY(co.fill());
        // The last argument is the batch. PAY-1 is stored without one and reads back as 0.
        co.payment(co.t1, QStringLiteral("PAY-2"), To, "100", co.cash, 5);
        co.payment(co.t2, QStringLiteral("PAY-1"), From, "250.75", co.cheque);
        co.payment(co.t1, QStringLiteral("PAY-0"), From.addDays(-1), "1", co.cheque);
        co.payment(co.t1, QStringLiteral("PAY-9"), To.addDays(1), "1", co.cheque);
        co.prepayment(co.t1, QStringLiteral("PRE-1"), From, "300", co.cheque, true);
        co.prepayment(co.t2, QStringLiteral("PRE-2"), To, "50", co.cash);
        co.prepayment(co.t2, QStringLiteral("PRE-9"), To.addDays(1), "50", co.cash);

        QVector<PaymentRow> rows;
        // PAY-0 and PAY-9 fall one day outside the period and must not appear, though they are
        // payments of a type that is asked for.
        QVERIFY(readPayments(conn, ListKind::Payments, March, 0, &rows));
        QCOMPARE(numbers(rows, &PaymentRow::PaymentNum), QStringList({"PAY-1", "PAY-2"}));
        QCOMPARE(rows[0].Code, QStringLiteral("CHQ"));
        QCOMPARE(rows[0].Payor, QStringLiteral("Self"));
        QCOMPARE(rows[0].APBatch_ID, 0);
        QCOMPARE(rows[1].APBatch_ID, 5);
        QCOMPARE(rows[0].PayDate, From);
        QCOMPARE(rows[0].Amount.raw(), ListCompany::raw("250.75"));
        QVERIFY(readPayments(conn, ListKind::Payments, March, co.cash, &rows));
        QCOMPARE(numbers(rows, &PaymentRow::PaymentNum), QStringList({"PAY-2"}));

        QVERIFY(readPayments(conn, ListKind::Prepayments, March, 0, &rows));
        QCOMPARE(numbers(rows, &PaymentRow::PaymentNum), QStringList({"PRE-1", "PRE-2"}));
        QVERIFY(rows[0].Complete);
        QVERIFY(!rows[1].Complete);
        // The date of a prepayment arrives in the same PayDate field as that of a payment.
        QCOMPARE(rows[1].PayDate, To);
        QVERIFY(readPayments(conn, ListKind::Prepayments, March, co.cheque, &rows));
        QCOMPARE(numbers(rows, &PaymentRow::PaymentNum), QStringList({"PRE-1"}));
    }

    // A long list is read in two parts that together are the whole list, each row once: the
    // first rows, then those that follow them.
    void theRestOfAListFollowsItsFirstRows_data() { TestDatabase::addBackendData(); }
    void theRestOfAListFollowsItsFirstRows()
    {
        DBTEST_OPEN(db);
        ListCompany co(conn);
        QVERIFY(co.fill());
        for (int i = 0; i < 5; ++i) {
            // i / 2 gives the days 0, 0, 1, 1, 2, so payments share dates in pairs and the order
            // among them has to be settled the same way in each read.
            co.payment(i % 2 ? co.t1 : co.t2, QStringLiteral("PAY-%1").arg(i), From.addDays(i / 2), "10", co.cheque);
            // No payment is allocated to these rents, so all five are owed and appear in the
            // arrears read further down.
            co.rent(i % 2 ? co.t1 : co.t2, QStringLiteral("R-%1").arg(i), From.addDays(i), "600");
        }
        QVector<PaymentRow> whole, first, rest;
        QVERIFY(readPayments(conn, ListKind::Payments, March, 0, &whole));
        bool more = false;
        QVERIFY(readPayments(conn, ListKind::Payments, March, 0, &first, 2, &more));
        QVERIFY(more);
        // A limit of 0 with an offset of 2 reads everything after the first two: 5 - 2 = 3 rows.
        QVERIFY(readPayments(conn, ListKind::Payments, March, 0, &rest, 0, nullptr, 2));
        QCOMPARE(numbers(first, &PaymentRow::PaymentNum) + numbers(rest, &PaymentRow::PaymentNum),
                 numbers(whole, &PaymentRow::PaymentNum));
        QCOMPARE(rest.size(), 3);

        // The same check on arrears, cut after three of the five rents, which leaves two.
        QVector<ArrearsRow> owed, owedFirst, owedRest;
        QVERIFY(readArrears(conn, 0, &owed));
        QVERIFY(readArrears(conn, 0, &owedFirst, 3, &more));
        QVERIFY(more);
        QVERIFY(readArrears(conn, 0, &owedRest, 0, nullptr, 3));
        QCOMPARE(invoices(owedFirst) + invoices(owedRest), invoices(owed));
        QCOMPARE(owedRest.size(), 2);
    }

    // What is still owed, in each of the five orders; a paid document is not in arrears.
    void arrearsListWhatIsOwedInEachOrder_data() { TestDatabase::addBackendData(); }
    void arrearsListWhatIsOwedInEachOrder()
    {
        DBTEST_OPEN(db);
        ListCompany co(conn);
        QVERIFY(co.fill());
        // The one document with a due date of its own, four days after its date; it is compared
        // below with a rent that has none.
        const int rentA = co.rent(co.t1, QStringLiteral("T1-0124"), QDate(2024, 1, 1), "600", QDate(2024, 1, 5));
        const int rentB = co.rent(co.t2, QStringLiteral("T2-0224"), QDate(2024, 2, 1), "800");
        const int paidRent = co.rent(co.t2, QStringLiteral("T2-0124"), QDate(2024, 1, 1), "800");
        const int chargeC = co.charge(co.t1, QStringLiteral("CH-7"), QDate(2024, 1, 20), "50", co.damage);
        const int pay = co.payment(co.t2, QStringLiteral("PAY-1"), QDate(2024, 1, 3), "900", co.cheque);
        // An allocation names either a rent or a charge and passes 0 for the other. This one
        // covers the rent in full and takes it off the list.
        QVERIFY(co.allocate(pay, paidRent, 0, "800"));
        QVERIFY(co.allocate(pay, rentB, 0, "60"));
        // A document paid twice owes its amount less both.
        const int second = co.payment(co.t2, QStringLiteral("PAY-2"), QDate(2024, 2, 3), "40", co.cheque);
        QVERIFY(co.allocate(second, rentB, 0, "40"));
        // One payment may cover rents and a charge: 800 + 60 + 10 = 870 of its 900 is used, and
        // the rest reduces no debt.
        QVERIFY(co.allocate(pay, 0, chargeC, "10"));
        Q_UNUSED(rentA);

        QVector<ArrearsRow> rows;
        QVERIFY(readArrears(conn, 0, &rows));
        QCOMPARE(invoices(rows), QStringList({"T1-0124", "CH-7", "T2-0224"}));
        QCOMPARE(rows[0].Type, QStringLiteral("Rent"));
        QCOMPARE(rows[1].Type, QStringLiteral("Charge"));
        QCOMPARE(rows[0].DueDate, QDate(2024, 1, 5));
        // No due date: the date issued.
        QCOMPARE(rows[2].DueDate, QDate(2024, 2, 1));
        // 800 less 60 from the first payment and 40 from the second. Amount keeps the full 800, so
        // the two fields must not be mistaken for each other.
        QCOMPARE(rows[2].AmtOutstanding.raw(), ListCompany::raw("700"));
        QCOMPARE(rows[2].Amount.raw(), ListCompany::raw("800"));
        QCOMPARE(rows[1].AmtOutstanding.raw(), ListCompany::raw("40"));
        QCOMPARE(rows[2].TentID, co.t2.tenantId);
        QCOMPARE(rows[2].LastName, QStringLiteral("Boateng"));
        QVERIFY(!rows[0].Print);

        // The numbers are positions in arrearsOrders(). Here the largest debt comes first: 700,
        // 600, 40. Going by the full amounts would give the same order, so the exact figures are
        // checked above.
        QVERIFY(readArrears(conn, 1, &rows));
        QCOMPARE(invoices(rows), QStringList({"T2-0224", "T1-0124", "CH-7"}));
        QVERIFY(readArrears(conn, 2, &rows));
        QCOMPARE(invoices(rows), QStringList({"T1-0124", "CH-7", "T2-0224"}));
        // Boateng comes first by name although the tenant number is T2. The two documents of T1
        // then follow by date, 1 January before 20 January.
        QVERIFY(readArrears(conn, 3, &rows));
        QCOMPARE(invoices(rows), QStringList({"T2-0224", "T1-0124", "CH-7"}));
        QVERIFY(readArrears(conn, 4, &rows));
        QCOMPARE(invoices(rows), QStringList({"T1-0124", "CH-7", "T2-0224"}));
    }

    // The entries and the procedures are matched by position alone, so one list cannot be
    // reordered without the other. The first position past the end gives an empty name.
    void arrearsOrderEntriesNameTheirProcedures()
    {
        QCOMPARE(arrearsOrders(), QStringList({"Invoice Date", "Amount Outstanding", "Tenant Number", "Tenant Name", "Property/Unit"}));
        QCOMPARE(arrearsProcedure(0), QStringLiteral("sprArrearsInvoice"));
        QCOMPARE(arrearsProcedure(1), QStringLiteral("sprArrearsAmount"));
        QCOMPARE(arrearsProcedure(2), QStringLiteral("sprArrearsNumber"));
        QCOMPARE(arrearsProcedure(3), QStringLiteral("sprArrearsName"));
        QCOMPARE(arrearsProcedure(4), QStringLiteral("sprArrearsProp"));
        QVERIFY(arrearsProcedure(5).isEmpty());
    }

    // Blank names keep their blanks; the stored empty date shows as nothing.
    void cellsKeepTheBlanksAroundEmptyParts()
    {
        PaymentRow r;
        r.LastName = QStringLiteral("Okafor");
        r.UnitNumber = QStringLiteral("101");
        r.PayDate = QDate();
        r.Amount = *Currency::fromPlainString(QStringLiteral("-12.5"));
        const QStringList cells = paymentCells(r, false, 11);
        QCOMPARE(cells.size(), 11);
        // The first name is empty, but the blank between the names stays: "" + " " + "Okafor". In
        // the same way the missing property name leaves " - 101" in the last cell.
        QCOMPARE(cells[1], QStringLiteral(" Okafor"));
        QCOMPARE(cells[10], QStringLiteral(" - 101"));
        QVERIFY(cells[5].isEmpty());
        QCOMPARE(cells[6], r.Amount.toCurrencyString());
        // With true the row has one cell more than the 11 passed in, which agrees with the 12
        // columns of the prepayments format checked below.
        QCOMPARE(paymentCells(r, true, 11).size(), 12);
    }

    // The grid is laid out from these strings, so a header that moves to another position would
    // stand over the wrong cells. The counts and a few positions are fixed here.
    void formatStringsGiveColumnsHeadersAndAlignment()
    {
        const QVector<GridColumnFormat> charges = parseGridFormat(listSetup(ListKind::Charges).format);
        QCOMPARE(charges.size(), 13);
        QCOMPARE(charges[5].header, QStringLiteral("Paid"));
        QCOMPARE(charges[5].alignment, Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(charges[7].alignment, Qt::Alignment(Qt::AlignRight));
        QCOMPARE(charges[11].header, QStringLiteral("Comments \\ Description"));
        // The width is given by the text of the column in the format string, blanks included, and
        // so is counted in characters: 80 here.
        QCOMPARE(charges[11].widthText.size(), 80);
        QCOMPARE(parseGridFormat(listSetup(ListKind::CreditNotes).format).size(), 10);
        QCOMPARE(parseGridFormat(listSetup(ListKind::Payments).format).size(), 11);
        const QVector<GridColumnFormat> prepayments = parseGridFormat(listSetup(ListKind::Prepayments).format);
        QCOMPARE(prepayments.size(), 12);
        // The column that payments do not have: 12 here against 11 there. Payor comes right after
        // it.
        QCOMPARE(prepayments[8].header, QStringLiteral("Complete"));
        QCOMPARE(prepayments[9].header, QStringLiteral("Payor"));
    }
};

// The moc output must follow the class, because Q_OBJECT is used in a .cpp file.
TENMORA_TEST(TestListLoaders)
#include "tst_ListLoaders.moc"
