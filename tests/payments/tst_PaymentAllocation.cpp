/*
 * Exercises the in-memory division of a payment's money over a tenancy's documents, with no
 * database involved. Short texts such as "R80" are turned into rows and short steps such as "t0"
 * are played against a PaymentAllocation, after which the last answer, the applied and outstanding
 * amounts, the undistributed money and the prepayment are compared with the expected columns.
 * Further tests cover the rules around a save: the unapplied amount of a saved payment, the
 * one-time warning, the cleaning of the amount box, the order of refusals, the cut comment and
 * which callers are refreshed. Steps in a script build on each other, so their order is part of
 * each case.
 */
#include "tests/support/TestRegistry.h"

#include "program/documents/PaymentAllocation.h"
#include "program/documents/PaymentSave.h"

#include <QTest>

using namespace documents;

namespace {

// The parse result is dereferenced directly, so the text must be a plain number such as "80" or
// "-5".
Currency money(const QString &text) { return *Currency::fromPlainString(text); }

// Rows named by a short text each: "R80" a rent owing 80.00, "C50" a charge owing 50.00,
// "N40" a credit note of 40.00 (a funds row, amount -40.00).
QVector<InvoiceAllocation> rowsOf(const QStringList &names)
{
    QVector<InvoiceAllocation> rows;
    // Ids start at 1 because 0 in an id field means the row is not of that kind. One counter
    // serves all kinds: "R80", "C10" gives rentId 1 and chargeId 2.
    int id = 1;
    for (const QString &name : names) {
        InvoiceAllocation row;
        const Currency amount = money(name.mid(1));
        // Only R and C are looked at; a name starting with anything else becomes a credit note.
        if (name.startsWith(QLatin1Char('R')))
            row.rentId = id;
        else if (name.startsWith(QLatin1Char('C')))
            row.chargeId = id;
        else
            row.creditNoteId = id;
        row.documentNumber = name;
        // The id has to be set before isFunds() is asked, as it is what tells a credit note from a
        // debt at this point. "N40" gives -40.00, "R80" gives 80.00.
        row.amount = row.isFunds() ? -amount : amount;
        // Nothing has been paid on these rows yet, so the whole amount is outstanding. A partly
        // paid rent is modelled by its remainder alone, as in "R30".
        row.outstanding = row.amount;
        rows.append(row);
        ++id;
    }
    return rows;
}

// NotARow breaks out to the final return, so the switch names all the enumerators used here and
// still returns a text for every value.
QString tickName(PaymentAllocation::Tick tick)
{
    switch (tick) {
    case PaymentAllocation::Tick::Ticked: return QStringLiteral("ticked");
    case PaymentAllocation::Tick::Unticked: return QStringLiteral("unticked");
    case PaymentAllocation::Tick::NoFunds: return QStringLiteral("no funds");
    case PaymentAllocation::Tick::NotARow: break;
    }
    return QStringLiteral("not a row");
}

// Built like tickName: NotEditable leaves the switch and shares the closing return.
QString entryName(PaymentAllocation::Entry entry)
{
    switch (entry) {
    case PaymentAllocation::Entry::Accepted: return QStringLiteral("accepted");
    case PaymentAllocation::Entry::OverLimit: return QStringLiteral("over limit");
    case PaymentAllocation::Entry::OverOutstanding: return QStringLiteral("over outstanding");
    case PaymentAllocation::Entry::Invalid: return QStringLiteral("invalid");
    case PaymentAllocation::Entry::NotEditable: break;
    }
    return QStringLiteral("not editable");
}

// Runs steps: "t1" clicks row 1's Apply cell, "e1=60" types 60 as row 1's applied amount,
// "p" / "-p" ticks / unticks the prepayment box, "a=50" changes the payment's amount.
// Gives what the last step answered.
QString run(PaymentAllocation &allocation, const QStringList &steps)
{
    // Stays a null string if there are no steps, and keeps the previous answer if a step matches
    // no form.
    QString last;
    for (const QString &step : steps) {
        if (step == QLatin1String("p") || step == QLatin1String("-p")) {
            allocation.setAutoPrepay(step == QLatin1String("p"));
            // The answer is read back instead of repeating what was asked, because the allocation
            // may turn the tick down: "p" with nothing ticked gives "no prepay".
            last = allocation.autoPrepayTicked() ? QStringLiteral("prepay") : QStringLiteral("no prepay");
        } else if (step.startsWith(QLatin1Char('t'))) {
            last = tickName(allocation.toggle(step.mid(1).toInt()));
        } else if (step.startsWith(QLatin1Char('e'))) {
            // For "e1=60" eq is 2, so mid(1, 1) gives row 1 and mid(3) gives the amount 60.
            const int eq = step.indexOf(QLatin1Char('='));
            last = entryName(allocation.enter(step.mid(1, eq - 1).toInt(), money(step.mid(eq + 1))));
        } else if (step.startsWith(QLatin1String("a="))) {
            allocation.setBaseFunds(money(step.mid(2)));
            last = QStringLiteral("amount");
        }
    }
    return last;
}

// Formats one column of the grid with two decimals, in the C locale so that the expected texts
// don't depend on the machine. Outstanding amounts come from outstandingShown(), which takes
// account of what is applied, and not from the stored field.
QStringList shown(const QVector<InvoiceAllocation> &rows, bool applied)
{
    QStringList out;
    for (const InvoiceAllocation &row : rows)
        out << (applied ? row.applied : row.outstandingShown()).toString(2, QLocale::c(), false);
    return out;
}

}

// The data functions fill the columns and the test of the same name fetches them. QTEST compares
// with the column it names, so a renamed column must be renamed in both places.
class TestPaymentAllocation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void allocation_data()
    {
        // The last five columns are the state after all steps have run; answer is what the last
        // step alone returned.
        QTest::addColumn<QString>("funds");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("prepayOffered");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("applied");
        QTest::addColumn<QStringList>("outstanding");
        QTest::addColumn<QString>("undistributed");
        QTest::addColumn<QString>("prepayment");
        const QStringList two{QStringLiteral("R80"), QStringLiteral("R50")};
        const QStringList three{QStringLiteral("R80"), QStringLiteral("R50"), QStringLiteral("C10")};
        // Shortens the lists in the cases below, since a braced list of literals can't be streamed
        // into a test row as a QStringList.
        auto l = [](std::initializer_list<const char *> items) {
            QStringList out;
            for (const char *i : items)
                out << QString::fromLatin1(i);
            return out;
        };
        // A tick takes the smaller of what is left and what is owed: 80.00 of the 100.00, leaving
        // 20.00.
        QTest::newRow("the first tick takes what the rent owes")
            << "100" << two << false << l({"t0"}) << "ticked" << l({"80.00", "0.00"}) << l({"0.00", "50.00"}) << "20.00" << "0.00";
        // After 80.00 for row 0 only 20.00 is left, so the rent of 50.00 takes that and still owes
        // 30.00.
        QTest::newRow("the second tick takes the rest")
            << "100" << two << false << l({"t0", "t1"}) << "ticked" << l({"80.00", "20.00"}) << l({"0.00", "30.00"}) << "0.00" << "0.00";
        QTest::newRow("no money left refuses a tick")
            << "100" << three << false << l({"t0", "t1", "t2"}) << "no funds" << l({"80.00", "20.00", "0.00"})
            << l({"0.00", "30.00", "10.00"}) << "0.00" << "0.00";
        // The 80.00 goes back to the undistributed money. Row 1 keeps its 20.00 and does not grow
        // to fill its 50.00.
        QTest::newRow("unticking is always allowed and gives the money back")
            << "100" << two << false << l({"t0", "t1", "t0"}) << "unticked" << l({"0.00", "20.00"}) << l({"80.00", "30.00"})
            << "80.00" << "0.00";
        // Row 1 may have 100.00 - 80.00 = 20.00 at most. The typed 60.00 exceeds that and also the
        // 50.00 owed; the limit of the money is the one reported.
        QTest::newRow("a typed amount over the limit takes the default")
            << "100" << two << false << l({"t0", "t1", "e1=60"}) << "over limit" << l({"80.00", "20.00"})
            << l({"0.00", "30.00"}) << "0.00" << "0.00";
        QTest::newRow("a typed amount within the limit is kept")
            << "100" << two << false << l({"t0", "t1", "e1=10"}) << "accepted" << l({"80.00", "10.00"})
            << l({"0.00", "40.00"}) << "10.00" << "0.00";
        // The tick first takes all 100.00; typing 40.00 then leaves 200.00 - 40.00 = 160.00 owing
        // and 60.00 undistributed.
        QTest::newRow("a rent owing more than the payment")
            << "100" << l({"R200"}) << false << l({"t0", "e0=40"}) << "accepted" << l({"40.00"}) << l({"160.00"}) << "60.00" << "0.00";
        QTest::newRow("a partly paid rent takes what it still owes")
            << "100" << l({"R30"}) << false << l({"t0"}) << "ticked" << l({"30.00"}) << l({"0.00"}) << "70.00" << "0.00";
        QTest::newRow("a lower typed amount leaves the rent owing")
            << "100" << l({"R30"}) << false << l({"t0", "e0=20"}) << "accepted" << l({"20.00"}) << l({"10.00"}) << "80.00" << "0.00";
        // Here the money would reach, 50.00 out of 100.00, so it is the 30.00 owed that stops the
        // entry.
        QTest::newRow("an amount above what the document owes is capped at it")
            << "100" << l({"R30"}) << false << l({"t0", "e0=50"}) << "over outstanding" << l({"30.00"}) << l({"0.00"})
            << "70.00" << "0.00";
        // A refused entry does not leave the row empty: it falls back to the 30.00 that a tick
        // gives.
        QTest::newRow("a negative amount takes the default")
            << "100" << l({"R30"}) << false << l({"t0", "e0=-5"}) << "invalid" << l({"30.00"}) << l({"0.00"}) << "70.00" << "0.00";
        QTest::newRow("an unticked row cannot be typed into")
            << "100" << two << false << l({"t0", "e1=10"}) << "not editable" << l({"80.00", "0.00"}) << l({"0.00", "50.00"})
            << "20.00" << "0.00";
        // The 100.00 - 80.00 = 20.00 left moves into the prepayment, which brings the
        // undistributed amount to 0.00.
        QTest::newRow("the rest becomes a prepayment")
            << "100" << two << true << l({"t0", "p"}) << "prepay" << l({"80.00", "0.00"}) << l({"0.00", "50.00"}) << "0.00" << "20.00";
        // The 20.00 held for the prepayment counts as spent; a tick does not take it back for row
        // 1.
        QTest::newRow("with the rest taken further ticks are refused")
            << "100" << two << true << l({"t0", "p", "t1"}) << "no funds" << l({"80.00", "0.00"}) << l({"0.00", "50.00"})
            << "0.00" << "20.00";
        // A prepayment of the rest needs at least one ticked row, so the full 100.00 shows as
        // undistributed again.
        QTest::newRow("unticking everything drops the prepayment")
            << "100" << two << true << l({"t0", "p", "t0"}) << "unticked" << l({"0.00", "0.00"}) << l({"80.00", "50.00"})
            << "100.00" << "0.00";
        QTest::newRow("nothing ticked offers no prepayment")
            << "100" << two << true << l({"p"}) << "no prepay" << l({"0.00", "0.00"}) << l({"80.00", "50.00"}) << "100.00" << "0.00";
        QTest::newRow("everything distributed offers no prepayment")
            << "100" << two << true << l({"t0", "t1", "p"}) << "no prepay" << l({"80.00", "20.00"}) << l({"0.00", "30.00"})
            << "0.00" << "0.00";
        QTest::newRow("the option off offers no prepayment")
            << "100" << two << false << l({"t0", "p"}) << "no prepay" << l({"80.00", "0.00"}) << l({"0.00", "50.00"}) << "20.00" << "0.00";
        // 50.00 - 80.00 = -30.00. The applied amount is not cut down to fit, and the prepayment
        // falls to 0.00 because there is no rest any more.
        QTest::newRow("a lowered amount keeps the typed amounts and shows the shortfall")
            << "100" << two << true << l({"t0", "p", "a=50"}) << "amount" << l({"80.00", "0.00"}) << l({"0.00", "50.00"})
            << "-30.00" << "0.00";
        // The credit note's 40.00 is the only money, so the rent of 80.00 gets 40.00 and owes
        // 40.00. Ticked in the other order the rent would find no funds.
        QTest::newRow("a ticked credit note adds its money")
            << "0" << l({"N40", "R80"}) << false << l({"t0", "t1"}) << "ticked" << l({"40.00", "40.00"}) << l({"0.00", "40.00"})
            << "0.00" << "0.00";
        // A funds row brings money instead of using it, so the check for money left must not apply
        // to it.
        QTest::newRow("a funds row is ticked without money left")
            << "0" << l({"R80", "N40"}) << false << l({"t1"}) << "ticked" << l({"0.00", "40.00"}) << l({"80.00", "0.00"})
            << "40.00" << "0.00";
        QTest::newRow("with nothing to pay a click does nothing")
            << "100" << QStringList() << false << l({"t0"}) << "not a row" << QStringList() << QStringList() << "100.00" << "0.00";
    }
    void allocation()
    {
        QFETCH(QString, funds);
        QFETCH(QStringList, rows);
        QFETCH(bool, prepayOffered);
        QFETCH(QStringList, steps);
        PaymentAllocation allocation;
        // The rows, the base funds and the prepayment option must all be in place before the steps
        // run, as ticks and limits are worked out from them.
        allocation.setRows(rowsOf(rows));
        allocation.setBaseFunds(money(funds));
        allocation.setAutoPrepayOffered(prepayOffered);
        // This line plays the steps; the comparisons after it read the state they left, so it has
        // to come first.
        QTEST(run(allocation, steps), "answer");
        QTEST(shown(allocation.rows(), true), "applied");
        QTEST(shown(allocation.rows(), false), "outstanding");
        QTEST(allocation.undistributed().toString(2, QLocale::c(), false), "undistributed");
        QTEST(allocation.autoPrepayAmount().toString(2, QLocale::c(), false), "prepayment");
    }

    void aLoweredAmountIsOverAllocated()
    {
        PaymentAllocation allocation;
        allocation.setRows(rowsOf({QStringLiteral("R80")}));
        allocation.setBaseFunds(money(QStringLiteral("100")));
        allocation.toggle(0);
        // 80.00 of 100.00 is applied. The new amount of 50.00 then leaves -30.00, which is what
        // makes it over-allocated.
        QVERIFY(!allocation.overAllocated());
        allocation.setBaseFunds(money(QStringLiteral("50")));
        QVERIFY(allocation.overAllocated());
    }

    // The re-division of a saved payment: two rents paid 300.00 and 200.00.
    void unappliedAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("unapplied");
        QTest::addColumn<bool>("warned");
        // The rows hold 300.00 + 200.00 = 500.00, so the cases give 500 - 500 = 0.00, 450 - 500 =
        // -50.00 and 0 - 500 = -500.00. Exactly 0.00 gives no warning.
        QTest::newRow("all applied") << "500" << "0.00" << false;
        QTest::newRow("more applied than paid") << "450" << "-50.00" << true;
        QTest::newRow("cleared to 0") << "0" << "-500.00" << true;
    }
    void unappliedAmount()
    {
        QFETCH(QString, amount);
        QVector<InvoiceAllocation> rows = rowsOf({QStringLiteral("R300"), QStringLiteral("R200")});
        // The applied amounts are set directly, as they would be in a payment already stored,
        // without passing through the ticks and limits of PaymentAllocation.
        rows[0].applied = money(QStringLiteral("300"));
        rows[1].applied = money(QStringLiteral("200"));
        // The namespace is spelled out because this test method has the same name and would hide
        // the function inside the class.
        const Currency unapplied = documents::unappliedAmount(money(amount), rows);
        QTEST(unapplied.toString(2, QLocale::c(), false), "unapplied");
        OverAllocationWarning warning;
        QTEST(warning.check(unapplied), "warned");
    }

    void creditNotesAndPrepaymentsAddTheirMoneyToTheUnapplied()
    {
        QVector<InvoiceAllocation> rows = rowsOf({QStringLiteral("N40"), QStringLiteral("R300")});
        rows[1].applied = money(QStringLiteral("300"));
        // 0.00 + 40.00 - 300.00 = -260.00: the credit note counts in full although no applied
        // amount was set on it.
        QCOMPARE(documents::unappliedAmount(money(QStringLiteral("0")), rows), money(QStringLiteral("-260")));
        QCOMPARE(documents::unappliedAmount(money(QStringLiteral("0")), {}), Currency());
    }

    void theOverAllocationWarningComesOnceUntilTheAmountBoxIsLeft()
    {
        OverAllocationWarning warning;
        QVERIFY(warning.check(money(QStringLiteral("-50"))));
        // The first warning has used up the one allowed. Going further below, or back above 0 and
        // below again, does not bring another until rearm().
        QVERIFY(!warning.check(money(QStringLiteral("-60"))));
        QVERIFY(!warning.check(money(QStringLiteral("10"))));
        QVERIFY(!warning.check(money(QStringLiteral("-1"))));
        warning.rearm();
        // An amount of exactly 0 neither warns nor uses up the warning, so the -1 after it is
        // still reported.
        QVERIFY(!warning.check(Currency()));
        QVERIFY(warning.check(money(QStringLiteral("-1"))));
    }

    void theAmountBoxDropsDollarSigns_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Only the dollar sign goes; the thousands comma stays in the text. Blank input becomes
        // "0", so what follows always has a number to read.
        QTest::newRow("dollar in front") << "$1,234.50" << "1,234.50";
        QTest::newRow("blank") << "  " << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("plain") << "12" << "12";
    }
    void theAmountBoxDropsDollarSigns()
    {
        QFETCH(QString, typed);
        QTEST(amountBoxText(typed), "kept");
    }

    // The refusals come in this order: undistributed money, type, no documents, number.
    void paymentRefusals_data()
    {
        QTest::addColumn<int>("transType");
        QTest::addColumn<QString>("undistributed");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("refusal");
        // Money left, a missing type and a missing number are all true here, and only the first in
        // the order is reported.
        QTest::newRow("money left comes before the missing type")
            << int(Receipt) << "10" << 0 << true << "" << false << int(PaymentRefusal::Undistributed);
        // The 10 left on an apply document is not lost, it stays on the document being spent, so
        // it does not stop the save.
        QTest::newRow("money left on an apply document is no refusal")
            << int(ApplyDocument) << "10" << 5 << true << "P1" << false << int(PaymentRefusal::None);
        QTest::newRow("type") << int(Receipt) << "0" << 0 << true << "P1" << false << int(PaymentRefusal::TypeMissing);
        QTest::newRow("no documents") << int(ApplyDocument) << "0" << 5 << false << "P1" << false << int(PaymentRefusal::NoInvoices);
        // A number made of spaces counts as missing. The next case shows that automatic numbering
        // lifts the demand.
        QTest::newRow("number") << int(Receipt) << "0" << 5 << true << "  " << false << int(PaymentRefusal::NumberRequired);
        QTest::newRow("automatic number") << int(Receipt) << "0" << 5 << true << "" << true << int(PaymentRefusal::None);
    }
    void paymentRefusals()
    {
        QFETCH(int, transType);
        QFETCH(QString, undistributed);
        QFETCH(int, type);
        QFETCH(bool, rows);
        QFETCH(QString, number);
        QFETCH(bool, automatic);
        QFETCH(int, refusal);
        PaymentAllocation allocation;
        // No row is ticked, so the undistributed money equals the base funds. Without rows the
        // allocation is empty, which is the no documents case.
        if (rows)
            allocation.setRows(rowsOf({QStringLiteral("R1000")}));
        allocation.setBaseFunds(money(undistributed));
        PaymentRecord payment;
        payment.transType = static_cast<qint16>(transType);
        payment.paymentTypeId = type;
        payment.number = number;
        // Compared as int because the expected refusal is carried in an int column.
        QCOMPARE(int(paymentRefusal(payment, allocation, automatic)), refusal);
    }

    void theRestsCommentIsCutToItsColumn()
    {
        // The full comment would have 41 characters of text, 30 digits and a full stop, 72 in all.
        // It is cut at the end, so the start of the number survives.
        const QString number(30, QLatin1Char('9'));
        const QString comment = restPrepaymentComment(number);
        QCOMPARE(comment.size(), CommentSize);
        QVERIFY(comment.startsWith(QStringLiteral("Undistributed amount from payment number 999")));
        QCOMPARE(restPrepaymentComment(QStringLiteral("P7")), QStringLiteral("Undistributed amount from payment number P7."));
    }

    void onlyTheTenantScreenAndATransactionListAreTold()
    {
        QVERIFY(paymentRefreshesOpener(CallerTenant));
        QVERIFY(paymentRefreshesOpener(CallerTransactions));
        QVERIFY(!paymentRefreshesOpener(CallerRentRun));
        QVERIFY(!paymentRefreshesOpener(CallerNone));
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp;
// without it the class has no meta-object code to link with.
TENMORA_TEST(TestPaymentAllocation)
#include "tst_PaymentAllocation.moc"
