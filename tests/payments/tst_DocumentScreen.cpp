/*
 * Opens the document details window on rows of a test company and checks what it shows, what it
 * refuses and what it writes. A test builds a ScreenFixture, lays a DocumentCompany over its
 * connection, and calls fill() before showDocumentDetails(), because the window is opened by the
 * row IDs that fill() stores. It then drives the window through its handlers or through simulated
 * keys and clicks, and compares three things: child widgets found by object name, the message
 * boxes recorded by the fixture, and the tables themselves. The recorded boxes pile up until
 * cleared, so a test that compares the whole list of titles clears it between steps.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/frmDocument.h"
#include "program/documents/frmShow.h"
#include "program/export/ReceiptExport.h"
#include "program/session/frmMDI.h"
#include "program/session/modDefaults.h"
#include "program/tenants/frmTenant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace documents;

// Stands in for the tenant screen or a transaction list: records the refresh code it is
// given and the payment whose row a print marks.
class FakeOpener : public QObject
{
    Q_OBJECT
public:
    // Keeps one entry per call, so a payment marked twice shows up as a list of two.
    QList<qint32> marked;
    // Q_INVOKABLE puts the method in the meta-object, so it can be called by name on a plain
    // QObject, without a shared interface class.
    Q_INVOKABLE void markPaymentPrinted(qint32 paymentId) { marked << paymentId; }
};

namespace {

// The parse result is dereferenced without a check, so the argument has to be a literal that
// parses as a plain amount, such as "400".
Currency money(const char *text) { return *Currency::fromPlainString(QString::fromLatin1(text)); }

// One tenancy (T1) with a receipt R-1 of 600.00 over rents of 400.00 and 300.00 (400/200),
// and an unapplied prepayment PP-1.
struct DocumentCompany
{
    // Held by reference: the fixture has to be declared before the company in a test, so that it
    // outlives it. It also comes before co, which is built on the fixture's connection.
    ScreenFixture &f;
    RentRunCompany co;
    RentRunCompany::Tenancy t1;
    // Row IDs, 0 until fill() has run. rentA is the 400.00 rent, rentB the 300.00 one, and credit
    // is the credit note CN-1 of 20.00.
    int rentA = 0, rentB = 0, pay = 0, pp = 0, credit = 0;

    explicit DocumentCompany(ScreenFixture &fixture) : f(fixture), co(fixture.connection()) {}

    // Returns false as soon as the base company cannot be filled, and also when an update or an
    // allocation fails or the prepayment or credit note gets no ID. Tests verify the result before
    // they open a window, since the IDs mean nothing otherwise.
    bool fill()
    {
        f.mainWindow();
        if (!co.fill())
            return false;
        data::Connection &c = f.connection();
        t1 = co.tenancy(QStringLiteral("T1"), co.raw("700"), QDate(2020, 1, 1));
        rentA = dbtest::rent(c, t1.tenantId, t1.unitId, QStringLiteral("T1-0324"), co.raw("400"), 0, true);
        rentB = dbtest::rent(c, t1.tenantId, t1.unitId, QStringLiteral("T1-0424"), co.raw("300"));
        pay = dbtest::payment(c, t1.tenantId, t1.unitId, QStringLiteral("R-1"), co.raw("600"));
        // PP-1 is stored without a PrePayDate. A test that needs the date writes it itself, as the
        // header test and the export test do.
        pp = dbtest::insertRow(c, QStringLiteral("Prepayments"),
                               {{QStringLiteral("Tenant_ID"), t1.tenantId}, {QStringLiteral("Unit_ID"), t1.unitId},
                                {QStringLiteral("PrePayNumber"), QStringLiteral("PP-1")}, {QStringLiteral("Amount"), co.raw("75")},
                                {QStringLiteral("PaymentType_ID"), co.cheque}});
        credit = dbtest::insertRow(c, QStringLiteral("CreditNotes"),
                                   {{QStringLiteral("Tenant_ID"), t1.tenantId}, {QStringLiteral("Unit_ID"), t1.unitId},
                                    {QStringLiteral("CreditNumber"), QStringLiteral("CN-1")}, {QStringLiteral("Amount"), co.raw("20")}});
        // The receipt is dated 4 March 2024 and divided completely: 400.00 to rent A and 200.00 to
        // rent B make up its 600.00, so editing starts with 0.00 unapplied. The chain stops at the
        // first statement that fails.
        const bool ok = dbtest::exec(c, QStringLiteral("UPDATE [Payments] SET [PaymentType_ID] = ?, [PayDate] = ? WHERE [ID] = ?;"),
                                     {co.cheque, RentRunCompany::at(QDate(2024, 3, 4)), pay})
            && dbtest::exec(c, QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 11;"))
            && insertPaymentDetail(c, {pay, 0, rentA, 0, 0, money("400")})
            && insertPaymentDetail(c, {pay, 0, rentB, 0, 0, money("200")});
        // Has to follow the UPDATE of Defaults, so that the settings it loads include the date
        // format just written.
        Get_Defaults();
        return ok && pp && credit;
    }

    // C-9, a maintenance charge of 50.00 of 4 March 2024.
    int maintenanceCharge()
    {
        // Kept out of fill(), so the charge exists just in the tests that ask for it. It uses the
        // IDs in t1 and therefore needs fill() first. The result is the charge's ID, or 0 when its
        // type and date could not be written, which callers check with chargeId > 0.
        data::Connection &c = f.connection();
        const int type = dbtest::optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("MAINT"), QStringLiteral("Maintenance"));
        const int chargeId = dbtest::charge(c, t1.tenantId, t1.unitId, QStringLiteral("C-9"), co.raw("50"));
        return dbtest::exec(c, QStringLiteral("UPDATE [Charges] SET [ChargeType_ID] = ?, [ChargeDate] = ? WHERE [ID] = ?;"),
                            {type, RentRunCompany::at(QDate(2024, 3, 4)), chargeId})
            ? chargeId : 0;
    }

    // Reads the stored mark from the table and not from the window, so it proves that a save has
    // recomputed it.
    int paid(int rentId)
    {
        return dbtest::scalar(f.connection(), QStringLiteral("SELECT [Paid] FROM [Rents] WHERE [ID] = ?;"), {rentId}).toInt();
    }
    // Gives the amount in the raw units that RentRunCompany::raw() produces, so the two compare
    // directly. The query selects by rent alone and reads one value, so it suits a rent with a
    // single allocation row. The deletion test adds a second row to rent B and calls this after
    // that row should have gone.
    qint64 applied(int rentId)
    {
        return dbtest::scalar(f.connection(), QStringLiteral("SELECT [AMOUNT] FROM [PaymentDetails] WHERE [Rents_ID] = ?;"), {rentId})
            .toLongLong();
    }
};

// Searches the whole widget tree by object name and type, and gives null when either does not
// match. Callers use the result unchecked, so a renamed widget crashes the test. With the default
// type it serves for visibility checks on a widget of whatever class.
template <class T = QWidget>
T *child(QWidget *screen, const char *name)
{
    return screen->findChild<T *>(QLatin1String(name));
}

QString text(QWidget *screen, const char *label) { return child<QLabel>(screen, label)->text(); }


// setText() signals a changed text but presses no key and moves no focus. A test that uses this
// therefore calls eqeAmount_Leave() itself for the check made on leaving the box; tests about real
// typing send keys instead.
void setAmount(frmDocument *screen, const QString &amount)
{
    child<QLineEdit>(screen, "eqeAmount")->setText(amount);
}

}

// The private slots are the tests, and a slot ending in _data supplies the rows for the test of
// the same name. A test that runs over rows builds a new fixture and company for each one, so no
// result depends on an earlier test or row.
class TestDocumentScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aReceiptOffersEditAndPrint()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        // The braces fill the preset in member order: payment, prepayment, rent, charge, credit
        // note, then the calling screen and the opener. A single value is therefore a payment ID,
        // and {0, 0, 0, id} opens a charge.
        frmDocument *screen = showDocumentDetails({company.pay});
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Payment Details"));
        QCOMPARE(text(screen, "lblPayNum"), QStringLiteral("R-1"));
        QCOMPARE(text(screen, "lblPayType"), QStringLiteral("CHQ"));
        QCOMPARE(child<QTreeWidget>(screen, "lvwTenant")->topLevelItemCount(), 2);
        // R-1 is applied to two rents, which gives two rows.
        QCOMPARE(child<FlexGrid>(screen, "flgDocs")->rowCount(), 2);
        // isHidden() reports the widget's own hidden state, so these checks do not depend on the
        // window being on the display.
        QVERIFY(!child(screen, "qvbEdit")->isHidden());
        QVERIFY(child(screen, "qvbDelete")->isHidden());
        QVERIFY(!child(screen, "qvbPrint")->isHidden());
        QVERIFY(child(screen, "flgDocs2")->isHidden());
        QCOMPARE(f.dialogs().count(), 0);
    }

    // Opened on a stored document, the header shows what the database holds: number, date,
    // amount, accounting batch and payor are in view with their values, and the entry fields
    // stay hidden until Edit.
    void theHeaderShowsTheStoredDocument_data()
    {
        // The kind is also the table name: the test uses it both to choose the ID and to build its
        // UPDATE statements.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("number");
        QTest::newRow("payment") << "Payments" << "R-1";
        QTest::newRow("prepayment") << "Prepayments" << "PP-1";
        QTest::newRow("rent") << "Rents" << "T1-0324";
    }
    void theHeaderShowsTheStoredDocument()
    {
        QFETCH(QString, kind);
        QFETCH(QString, number);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        // The batch number 42 is separate from the row ID that insertRow() returns. The document
        // stores the ID, and the label is expected to show the number.
        const int batch = dbtest::insertRow(f.connection(), QStringLiteral("APBatch"),
                                            {{QStringLiteral("BaType"), QStringLiteral("Receipts")}, {QStringLiteral("BaNumber"), 42}});
        const int id = kind == QLatin1String("Payments") ? company.pay
            : kind == QLatin1String("Prepayments")       ? company.pp
                                                         : company.rentA;
        // A table name cannot be bound as a parameter, so it is put into the statement text, while
        // the values stay bound.
        QVERIFY(dbtest::exec(f.connection(), QStringLiteral("UPDATE [%1] SET [APBatch_ID] = ? WHERE [ID] = ?;").arg(kind), {batch, id}));
        // A rent gets no Payor here, yet the loop below expects lblpayor to be filled for it too.
        // The doubled quote is SQL's way of writing one apostrophe inside a text.
        if (kind != QLatin1String("Rents"))
            QVERIFY(dbtest::exec(f.connection(), QStringLiteral("UPDATE [%1] SET [Payor] = 'Ada''s bank' WHERE [ID] = ?;").arg(kind), {id}));
        // fill() has already dated the receipt. The other two kinds get 5 March 2024 here, because
        // the loop below requires a date in view.
        if (kind != QLatin1String("Payments"))
            QVERIFY(dbtest::exec(f.connection(), QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [ID] = ?;")
                                                     .arg(kind, kind == QLatin1String("Rents") ? QStringLiteral("RentDate")
                                                                                               : QStringLiteral("PrePayDate")),
                                 {RentRunCompany::at(QDate(2024, 3, 5)), id}));
        // The conditional expression on the next line yields the chosen member itself and not a
        // copy, so the assignment sets one of the three IDs and leaves the rest at their defaults.
        frmDocument::Preset preset;
        (kind == QLatin1String("Payments") ? preset.paymentId : kind == QLatin1String("Prepayments") ? preset.prepaymentId : preset.rentId) = id;
        frmDocument *screen = showDocumentDetails(preset);
        QVERIFY(screen);
        QCOMPARE(text(screen, "lblPayNum"), number);
        QCOMPARE(text(screen, "lblAPBatch").trimmed(), QStringLiteral("42"));
        for (const char *shown : {"lblPayNum", "lblPayDate", "lblAmount", "lblAPBatch", "lblpayor"}) {
            // isVisibleTo() also counts a hidden container between the label and the window, which
            // isHidden() on the label would miss. The widget's name is passed as the message, so a
            // failure tells which one it was.
            QVERIFY2(child(screen, shown)->isVisibleTo(screen), shown);
            QVERIFY2(!text(screen, shown).trimmed().isEmpty(), shown);
        }
        for (const char *entry : {"eqePayDate", "eqeAmount", "eqeComment", "cboType", "lblUnDist"})
            QVERIFY2(!child(screen, entry)->isVisibleTo(screen), entry);
    }

    // Edit shows the entry fields; an amount that leaves money unapplied is refused, and a
    // balanced re-division is written by rent with the paid marks recomputed.
    void anEditedReceiptIsReDividedByRent()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        frmDocument *screen = showDocumentDetails({company.pay});
        // Editing changes the role of qvbDelete: its caption becomes Update, and qvbDelete_Click()
        // then saves where it would otherwise delete. The later calls to that handler in this test
        // are saves.
        screen->qvbEdit_Click();
        QVERIFY(screen->isEditing());
        QCOMPARE(child<QPushButton>(screen, "qvbDelete")->text(), QStringLiteral("Up&date"));
        QVERIFY(!child(screen, "qvbDelete")->isHidden());
        QVERIFY(!child(screen, "qvbPrint")->isEnabled());
        QVERIFY(!child(screen, "flgDocs2")->isHidden());
        QCOMPARE(child<QComboBox>(screen, "cboType")->currentText(), QStringLiteral("CHQ"));
        QCOMPARE(child<QLineEdit>(screen, "eqeAmount")->text().remove(QLatin1Char(',')), QStringLiteral("600.00"));
        // 600.00 less the 400.00 and 200.00 already applied.
        QCOMPARE(text(screen, "lblUnDist"), QStringLiteral("0.00"));

        // The currency sign is dropped from the box, and 650.00 less the 600.00 applied leaves
        // 50.00 without a rent.
        setAmount(screen, QStringLiteral("$650"));
        QCOMPARE(child<QLineEdit>(screen, "eqeAmount")->text(), QStringLiteral("650"));
        QCOMPARE(text(screen, "lblUnDist"), QStringLiteral("50.00"));
        screen->qvbDelete_Click();
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Unused Unapplied Amount")});
        QVERIFY(screen->isEditing());
        // The refused save must not have touched the allocations: rent B still has its first
        // 200.00 in the table.
        QCOMPARE(company.applied(company.rentB), RentRunCompany::raw("200"));
        f.dialogs().clear();

        // Below what is applied: nothing is said while typing; leaving the box warns once.
        setAmount(screen, QStringLiteral("450"));
        setAmount(screen, QStringLiteral("440"));
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(text(screen, "lblUnDist"), QStringLiteral("-160.00"));
        screen->eqeAmount_Leave();
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Remove Allocated funds")});
        f.dialogs().clear();

        setAmount(screen, QStringLiteral("600"));
        // The order of the grid's rows is not assumed. The first invoice tells which row rent B is
        // on, and with two rows the other one is rent A.
        const int rowB = screen->invoices().at(0).rentId == company.rentB ? 0 : 1;
        const int rowA = 1 - rowB;
        // Lowering rent A from 400.00 to 200.00 frees 200.00, which is the money the next steps
        // hand out again.
        screen->flgDocs2_Commit(rowA, QStringLiteral("200"));
        QCOMPARE(text(screen, "lblUnDist"), QStringLiteral("200.00"));
        // Rent B has 200.00 applied and 200.00 is free, so the money would stretch to 310.00. What
        // stops it is the rent's own 300.00, and the row goes back to its former 200.00 without
        // being cut to the limit.
        screen->flgDocs2_Commit(rowB, QStringLiteral("310"));
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Applied Amount")});
        QVERIFY(f.dialogs().last().text.contains(QStringLiteral("the original amount of this payment.")));
        // Column 4 holds the amount applied by this payment and column 5 what then remains open on
        // the rent.
        QCOMPARE(child<FlexGrid>(screen, "flgDocs2")->cellText(rowB, 4), QStringLiteral("200.00"));
        f.dialogs().clear();
        // Exactly the rent's amount is accepted. It closes rent B and brings the undistributed
        // money down from 200.00 to 100.00.
        screen->flgDocs2_Commit(rowB, QStringLiteral("300"));
        QCOMPARE(child<FlexGrid>(screen, "flgDocs2")->cellText(rowB, 5), QStringLiteral("0.00"));
        // More than the undistributed money: the row takes what it may.
        screen->flgDocs2_Commit(rowA, QStringLiteral("350"));
        // Row A has 200.00 and 100.00 is free, so 300.00 is the most it can take. The 350.00 is
        // still below the rent's 400.00, which is why this box speaks of the undistributed amount.
        // The rent keeps 400.00 - 300.00 = 100.00 open.
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Applied Amount")});
        QVERIFY(f.dialogs().last().text.contains(QStringLiteral("the undistributed amount of this payment.")));
        QCOMPARE(child<FlexGrid>(screen, "flgDocs2")->cellText(rowA, 4), QStringLiteral("300.00"));
        QCOMPARE(child<FlexGrid>(screen, "flgDocs2")->cellText(rowA, 5), QStringLiteral("100.00"));
        QCOMPARE(text(screen, "lblUnDist"), QStringLiteral("0.00"));
        f.dialogs().clear();

        screen->qvbDelete_Click();
        // The message may be evaluated even when the check holds, so it asks for the count before
        // it reads the last box.
        QVERIFY2(f.dialogs().count() == 0, qPrintable(f.dialogs().count() ? f.dialogs().last().title + QLatin1Char('|') + f.dialogs().last().text : QString()));
        QVERIFY(!screen->isEditing());
        QCOMPARE(company.applied(company.rentA), RentRunCompany::raw("300"));
        QCOMPARE(company.applied(company.rentB), RentRunCompany::raw("300"));
        // Rent A now has 300.00 of its 400.00 and is unpaid, while rent B has all of its 300.00
        // and is paid.
        QCOMPARE(company.paid(company.rentA), 0);
        QCOMPARE(company.paid(company.rentB), 1);
        QVERIFY(child(screen, "qvbDelete")->isHidden());
        QVERIFY(!child(screen, "qvbEdit")->isHidden());
        QVERIFY(child(screen, "qvbPrint")->isEnabled());
        QCOMPARE(child<QPushButton>(screen, "qvbDelete")->text(), QStringLiteral("&Delete"));
    }

    // A lower amount is typed digit by digit as on any box: the amount is checked when the box
    // is left (by the keyboard) and again on Update, never on a key press.
    void theAmountIsCheckedWhenLeftNotWhileTyped_data()
    {
        // Amounts are typed over a receipt of 600.00 that is fully applied, so the unapplied
        // figure is the typed amount less 600.00: 200 gives -400.00.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unapplied");
        QTest::addColumn<bool>("warned");
        QTest::newRow("200 over 600") << QStringLiteral("200") << QStringLiteral("-400.00") << true;
        QTest::newRow("650 over 600") << QStringLiteral("650") << QStringLiteral("50.00") << false;
        QTest::newRow("600 again") << QStringLiteral("600") << QStringLiteral("0.00") << false;
    }
    void theAmountIsCheckedWhenLeftNotWhileTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, unapplied);
        QFETCH(bool, warned);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        frmDocument *screen = showDocumentDetails({company.pay});
        screen->qvbEdit_Click();
        auto *amount = child<QLineEdit>(screen, "eqeAmount");
        // A widget gets the keyboard focus only in an active window. Without this wait the focus
        // check below could fail, and Tab would not leave the box.
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        amount->setFocus();
        QVERIFY(amount->hasFocus());
        amount->selectAll();
        // The keys arrive one at a time, so 650 passes through 6 and 65, both far below the
        // applied 600.00. The count of 0 boxes shows that none of these passing amounts was warned
        // about.
        QTest::keyClicks(amount, typed);
        QCOMPARE(amount->text(), typed);
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(text(screen, "lblUnDist"), unapplied);

        // Leaves the box by a real change of focus, so this also proves that the check is
        // connected to it; the re-division test calls the handler directly.
        QTest::keyClick(amount, Qt::Key_Tab);
        QVERIFY(!amount->hasFocus());
        QCOMPARE(f.dialogs().titles(), warned ? QStringList{QStringLiteral("Remove Allocated funds")} : QStringList());
        f.dialogs().clear();
        // Update checks the amount as it stands: an over-allocation is warned and not saved.
        screen->qvbDelete_Click();
        if (warned)
            QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Remove Allocated funds")});
        // 200 is held back as over-allocated and 650 for its 50.00 without a rent, so the
        // unchanged 600 is the one amount that ends the edit. In all three cases the stored amount
        // stays at 600.00.
        QCOMPARE(screen->isEditing(), typed != QLatin1String("600"));
        QCOMPARE(dbtest::scalar(f.connection(), QStringLiteral("SELECT [Amount] FROM [Payments] WHERE [ID] = ?;"), {company.pay})
                     .toLongLong(),
                 RentRunCompany::raw("600"));
    }

    // The rebuilt prints mark the opener's row of this payment, and only once.
    void printingMarksTheOpenersRowOfThatPayment()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        FakeOpener opener;
        // The last two members name the kind of screen that opened the window and the object to be
        // told about the print.
        frmDocument *screen = showDocumentDetails({company.pay, 0, 0, 0, 0, CallerTransactions, &opener});
        QVERIFY(!child<QCheckBox>(screen, "chkPrinted")->isChecked());
        // What the report library records once the receipt is out.
        QVERIFY(dbtest::exec(f.connection(), QStringLiteral("UPDATE [Payments] SET [Printed] = 1;")));
        // The UPDATE above has no WHERE, so it marks all payments as printed. The opener must
        // still be given just the ID of the one shown.
        screen->qvbPrint_Click();
        // What the print itself says is no part of this test, so its boxes are discarded.
        f.dialogs().clear();
        QVERIFY(child<QCheckBox>(screen, "chkPrinted")->isChecked());
        QCOMPARE(opener.marked, QList<qint32>{company.pay});
        // The payment is already shown as printed by now, so a second print adds nothing to the
        // opener's list.
        screen->qvbPrint_Click();
        QCOMPARE(opener.marked.size(), 1);
    }

    // A charge edited here may not be lowered below what payments apply to it: the Update is
    // refused with the amount named and the edit kept; at that amount it is saved and paid.
    void aChargeIsNotLoweredBelowWhatIsApplied()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        data::Connection &c = f.connection();
        const int chargeId = company.maintenanceCharge();
        QVERIFY(chargeId > 0);
        const int receipt = dbtest::payment(c, company.t1.tenantId, company.t1.unitId, QStringLiteral("R-9"), company.co.raw("50"));
        // The third argument is left at 0 in place of a rent and the charge follows it, so R-9
        // covers the whole 50.00 of C-9.
        QVERIFY(dbtest::allocation(c, receipt, 0, chargeId, company.co.raw("50")));
        frmDocument *screen = showDocumentDetails({0, 0, 0, chargeId});
        screen->qvbEdit_Click();
        auto *amount = child<QLineEdit>(screen, "eqeAmount");
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("30"));
        screen->qvbDelete_Click();
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Amount Already Applied")});
        // The expected text is formatted by the program's own currency function, so the test fixes
        // no currency sign or grouping. One arg() call replaces all three %1 markers.
        const QString applied = Currency::fromRaw(company.co.raw("50")).toCurrencyString();
        QCOMPARE(f.dialogs().last().text, QStringLiteral("Payments apply %1 to Charge C-9.\r\nIts amount cannot be lowered below %1.\r\n"
                                                          "Please enter an amount of at least %1.").arg(applied));
        QVERIFY(screen->isEditing());
        // The column name is the part left open, so the same statement reads Amount after the
        // refusal and Paid after the save.
        const QString sql = QStringLiteral("SELECT [%1] FROM [Charges] WHERE [ID] = ?;");
        QCOMPARE(dbtest::scalar(c, sql.arg(QStringLiteral("Amount")), {chargeId}).toLongLong(), company.co.raw("50"));
        f.dialogs().clear();
        amount->selectAll();
        // The limit itself is allowed: 50.00 is not below the 50.00 applied, and a charge covered
        // in full is stored as paid.
        QTest::keyClicks(amount, QStringLiteral("50"));
        screen->qvbDelete_Click();
        QCOMPARE(f.dialogs().titles(), QStringList());
        QVERIFY(!screen->isEditing());
        QCOMPARE(dbtest::scalar(c, sql.arg(QStringLiteral("Paid")), {chargeId}).toInt(), 1);
    }

    // A rent, charge or credit note set to 0.00 or less here is refused as on the charge
    // screen, naming the amount, when the box is left and again on Update; the stored amount
    // stays, so the export never offers it.
    void aDocumentAmountStaysAboveZero_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // Three kinds with three amounts make nine rows. 15.00 is lower than each stored amount
        // (20.00, 50.00 and 300.00), so those rows show that lowering as such is accepted.
        for (const DocumentKind kind : {DocumentKind::CreditNote, DocumentKind::Charge, DocumentKind::Rent}) {
            const char *name = kind == DocumentKind::CreditNote ? "credit note" : kind == DocumentKind::Charge ? "charge" : "rent";
            QTest::addRow("%s 0.00", name) << int(kind) << "0.00" << true;
            QTest::addRow("%s -5", name) << int(kind) << "-5" << true;
            QTest::addRow("%s 15.00", name) << int(kind) << "15.00" << false;
        }
    }
    void aDocumentAmountStaysAboveZero()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        data::Connection &c = f.connection();
        const int chargeId = company.maintenanceCharge();
        QVERIFY(chargeId > 0);
        // fill() stores CN-1 without a date, so it gets one before it is opened for editing.
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [CreditNotes] SET [CreditDate] = ? WHERE [ID] = ?;"),
                             {RentRunCompany::at(QDate(2024, 3, 4)), company.credit}));
        // May's rent of 300.00, nothing paid on it yet.
        const int rentId = dbtest::rent(c, company.t1.tenantId, company.t1.unitId, QStringLiteral("T1-0524"), company.co.raw("300"));
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Rents] SET [PaymentType_ID] = ?, [RentDate] = ? WHERE [ID] = ?;"),
                             {company.co.cheque, RentRunCompany::at(QDate(2024, 5, 1)), rentId}));
        frmDocument::Preset preset;
        QString table, field;
        qint32 id = 0;
        const char *before = nullptr;
        // Each branch sets the preset's member and id together, and notes the table, the field
        // name the refusal uses and the amount stored beforehand. The data rows hold three kinds,
        // so the default branch is the rent.
        switch (DocumentKind(kind)) {
        case DocumentKind::CreditNote:
            id = preset.creditNoteId = company.credit;
            table = QStringLiteral("CreditNotes"), field = QStringLiteral("Credit Note Amount"), before = "20";
            break;
        case DocumentKind::Charge:
            id = preset.chargeId = chargeId;
            table = QStringLiteral("Charges"), field = QStringLiteral("Charge Amount"), before = "50";
            break;
        default:
            id = preset.rentId = rentId;
            table = QStringLiteral("Rents"), field = QStringLiteral("Rent Amount"), before = "300";
            break;
        }
        frmDocument *screen = showDocumentDetails(preset);
        screen->qvbEdit_Click();
        auto *amount = child<QLineEdit>(screen, "eqeAmount");
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, typed);
        const QString refusal = QStringLiteral("The %1 must be greater than 0.00.\r\nPlease re-enter the amount.").arg(field);
        // Called directly, so this test does not depend on the window being active.
        screen->eqeAmount_Leave();
        QCOMPARE(f.dialogs().titles(), refused ? QStringList{QStringLiteral("Invalid Amount")} : QStringList());
        if (refused)
            QCOMPARE(f.dialogs().last().text, refusal);
        f.dialogs().clear();
        // The refused amount is still in the box, so Update has to find it again by itself. The
        // list was cleared just before, which makes this a second box and not the first one read
        // twice.
        screen->qvbDelete_Click();
        QCOMPARE(f.dialogs().titles(), refused ? QStringList{QStringLiteral("Invalid Amount")} : QStringList());
        QCOMPARE(screen->isEditing(), refused);
        // After a refusal the table still holds the amount from before, for example 20.00 for the
        // credit note; otherwise it holds the 15.00 typed.
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT [Amount] FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toLongLong(),
                 company.co.raw(refused ? before : "15"));
    }

    void closingTellsTheTenantScreen()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        FakeOpener opener;
        frmDocument *screen = showDocumentDetails({0, 0, company.rentA, 0, 0, CallerTenant, &opener});
        QCOMPARE(screen->windowTitle(), QStringLiteral("Rent Details"));
        QVERIFY(child(screen, "flgDocs")->isHidden());
        // The parent is the MDI subwindow around the screen. Closing that is what closing the
        // window on the desktop area does.
        screen->parentWidget()->close();
        // FakeOpener declares no such property, so the value read here is a dynamic property that
        // the closing window has set on it. No events are processed in between, so it has to be
        // set during close().
        QCOMPARE(opener.property("m_enmFromForm").toInt(), RefreshDocumentClosed);
    }

    // An Apply Document payment deleted through the payments list's details, with the Tenant
    // screen showing its tenancy behind: once the Tenant screen is the active window again, the
    // payment is gone from its Payments page.
    void aDocumentChangedFromAListReachesTheTenantScreen()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        data::Connection &c = f.connection();
        // The Prepayments_ID makes this a payment spent from PP-1. It is dated today because the
        // list used below shows the current month, while R-1 dates from March 2024 and stays out
        // of it.
        const int spender = dbtest::insertRow(c, QStringLiteral("Payments"),
                                              {{QStringLiteral("Tenant_ID"), company.t1.tenantId},
                                               {QStringLiteral("Unit_ID"), company.t1.unitId},
                                               {QStringLiteral("PaymentNum"), QStringLiteral("R-2")}, {QStringLiteral("TransType"), 1},
                                               {QStringLiteral("Amount"), RentRunCompany::raw("50")},
                                               {QStringLiteral("PayDate"), RentRunCompany::at(QDate::currentDate())},
                                               {QStringLiteral("Prepayments_ID"), company.pp}});
        QVERIFY(insertPaymentDetail(c, {spender, 0, company.rentB, 0, 0, money("50")}));
        // The Tenant screen is loaded before the deletion, so its page holds R-2 and has to be
        // brought up to date later. Its subwindow is remembered, since the list and the details
        // window become active after it.
        tenants::frmTenant *tenant = tenants::Show_TenantScreen();
        QVERIFY(tenant);
        tenant->Get_TenantInfo(company.t1.tenantId, company.t1.unitId);
        QMdiSubWindow *tenantWindow = f.mainWindow().mdiArea()->activeSubWindow();
        // Looks the grid up again at each call and also answers false when there is no grid, so a
        // "not listed" result needs a second check beside it.
        const auto listed = [tenant](const QString &number) {
            auto *grid = tenant->findChild<QTableWidget *>(QStringLiteral("flgPayment"));
            return grid && !grid->findItems(number, Qt::MatchExactly).isEmpty();
        };
        QVERIFY(listed(QStringLiteral("R-2")));

        // The payments list, from the main window, shows this month's R-2 on its first row.
        f.mainWindow().runCommand(QStringLiteral("mnuFilePaymentView"));
        // The command makes the list's subwindow the active one. The cast gives null if something
        // else is active, which the next check reports.
        auto *list = qobject_cast<frmShow *>(f.mainWindow().mdiArea()->activeSubWindow()->widget());
        QVERIFY(list);
        list->setCurrentGridRow(1);
        list->flgShow_DblClick();
        auto *details = qobject_cast<frmDocument *>(f.mainWindow().mdiArea()->activeSubWindow()->widget());
        QVERIFY(details);
        QCOMPARE(details->document().id, spender);
        // Delete is offered here although it is hidden for the receipt R-1: this payment was made
        // from a prepayment.
        QVERIFY(!child(details, "qvbDelete")->isHidden());
        f.dialogs().clear();
        // The answer has to be set before the click, because the confirmation is asked and
        // answered while the click is handled.
        f.dialogs().answer(Dialogs::Answer::Yes);
        QTest::mouseClick(child<QPushButton>(details, "qvbDelete"), Qt::LeftButton);
        QCOMPARE(f.dialogs().titles(), (QStringList{QStringLiteral("Confirm Delete"), QStringLiteral("Payment Deleted")}));
        QTest::mouseClick(child<QPushButton>(details, "qvbClose"), Qt::LeftButton);

        f.mainWindow().mdiArea()->setActiveSubWindow(tenantWindow);
        // The page may be refreshed by events that follow the activation, so the check is repeated
        // for a while before it fails.
        QTRY_VERIFY(!listed(QStringLiteral("R-2")));
        // R-1 must still be there. Without this, an emptied or missing grid would also pass as R-2
        // being gone.
        QVERIFY(listed(QStringLiteral("R-1")));
    }

    // The one window takes the next opening's document.
    void anOpenScreenShowsTheNextDocument()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        frmDocument *first = showDocumentDetails({company.pay});
        frmDocument *second = showDocumentDetails({0, 0, 0, 0, company.credit});
        // The same object comes back, so whatever the receipt left behind in labels, buttons and
        // title has to be replaced by the credit note's state.
        QCOMPARE(first, second);
        QCOMPARE(f.mainWindow().mdiArea()->findChildren<frmDocument *>().size(), 1);
        // A credit note is shown under the title used for charges.
        QCOMPARE(second->windowTitle(), QStringLiteral("Charge Details"));
        QCOMPARE(text(second, "lblPayNum"), QStringLiteral("CN-1"));
        // The receipt had its payment type in this label, so the reused window has to hide it
        // again.
        QVERIFY(child(second, "lblPayType")->isHidden());
        QVERIFY(child(second, "lbDoc3")->isHidden());
        QVERIFY(!child(second, "qvbEdit")->isHidden());
        QVERIFY(child(second, "qvbPrint")->isHidden());
    }

    // Delete asks first (No the default) and deletes by the shown document's ID; a refusal
    // names the possible causes and leaves the screen and the rows as they were.
    void aDeletionAskedFirst_data()
    {
        // An empty outcome means that nothing follows the question. Otherwise it is the title of
        // the box that comes after it, for a deletion or for a refusal.
        QTest::addColumn<bool>("payment");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("exported");
        QTest::addColumn<QString>("outcome");
        const int yes = int(Dialogs::Answer::Yes), no = int(Dialogs::Answer::No);
        QTest::newRow("prepayment, No") << false << no << false << "";
        QTest::newRow("prepayment deleted") << false << yes << false << "Prepayment Deleted";
        QTest::newRow("prepayment exported meanwhile") << false << yes << true << "Delete Aborted";
        QTest::newRow("payment, No") << true << no << false << "";
        QTest::newRow("payment deleted") << true << yes << false << "Payment Deleted";
        QTest::newRow("payment exported meanwhile") << true << yes << true << "Delete Aborted";
    }
    void aDeletionAskedFirst()
    {
        QFETCH(bool, payment);
        QFETCH(int, answer);
        QFETCH(bool, exported);
        QFETCH(QString, outcome);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        data::Connection &c = f.connection();
        // An Apply Document payment that spent 50.00 of the prepayment on rent B.
        int spender = 0;
        if (payment) {
            spender = dbtest::insertRow(c, QStringLiteral("Payments"),
                                        {{QStringLiteral("Tenant_ID"), company.t1.tenantId},
                                         {QStringLiteral("Unit_ID"), company.t1.unitId},
                                         {QStringLiteral("PaymentNum"), QStringLiteral("R-2")}, {QStringLiteral("TransType"), 1},
                                         {QStringLiteral("Amount"), RentRunCompany::raw("50")},
                                         {QStringLiteral("Prepayments_ID"), company.pp}});
            QVERIFY(insertPaymentDetail(c, {spender, 0, company.rentB, 0, 0, money("50")}));
        }
        const QString table = payment ? QStringLiteral("Payments") : QStringLiteral("Prepayments");
        const int id = payment ? spender : company.pp;
        frmDocument *screen = payment ? showDocumentDetails({spender}) : showDocumentDetails({0, company.pp});
        QVERIFY(!child(screen, "qvbDelete")->isHidden());
        // Edit is hidden for a payment made from a prepayment and offered for the prepayment
        // itself.
        QCOMPARE(child(screen, "qvbEdit")->isHidden(), payment);
        // The export happens after the window has opened, so its Delete button is still in view.
        // The refusal can therefore only come from a check made at the moment of deletion.
        if (exported) {
            const int batch = dbtest::insertRow(c, QStringLiteral("APBatch"), {{QStringLiteral("BaNumber"), 9}});
            QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [%1] SET [APBatch_ID] = ? WHERE [ID] = ?;").arg(table), {batch, id}));
        }
        // Read before the click, because a successful deletion empties the label.
        const QString number = text(screen, "lblPayNum");

        f.dialogs().answer(Dialogs::Answer(answer));
        screen->qvbDelete_Click();
        const Dialogs::Request confirm = f.dialogs().shown().first();
        QCOMPARE(confirm.title, QStringLiteral("Confirm Delete"));
        QCOMPARE(confirm.text, QStringLiteral("Are you sure that you want to delete\r\nthe selected ")
                                   + (payment ? QStringLiteral("Payment") : QStringLiteral("Prepayment"))
                                   + QStringLiteral(" record?"));
        QCOMPARE(confirm.buttons, Dialogs::Buttons::YesNo);
        // The buttons are counted from 1, so 2 is No, the second of Yes and No.
        QCOMPARE(confirm.defaultButton, 2);
        const int left = dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toInt();
        if (outcome.isEmpty()) {
            QCOMPARE(f.dialogs().count(), 1);
        } else {
            QCOMPARE(f.dialogs().count(), 2);
            QCOMPARE(f.dialogs().last().title, outcome);
        }
        if (outcome.endsWith(QLatin1String("Deleted"))) {
            QCOMPARE(left, 0);
            QCOMPARE(f.dialogs().last().text, payment ? QStringLiteral("The payment has been deleted.")
                                                      : QStringLiteral("The prepayment has been deleted."));
            // The window stays open after a deletion but no longer holds a document: the header
            // and the grid are empty and Close is the button that remains. The tenant's two lines
            // stay, since the tenancy still exists.
            QVERIFY(text(screen, "lblPayNum").isEmpty());
            QVERIFY(text(screen, "lblAmount").isEmpty());
            QCOMPARE(child<FlexGrid>(screen, "flgDocs")->rowCount(), 0);
            for (const char *button : {"qvbEdit", "qvbDelete", "qvbPrint"})
                QVERIFY(child(screen, button)->isHidden());
            QVERIFY(!child(screen, "qvbClose")->isHidden());
            QCOMPARE(child<QTreeWidget>(screen, "lvwTenant")->topLevelItemCount(), 2);
            // Rent B had 200.00 from R-1 and 50.00 from this payment. Reading 200.00 shows that
            // the 50.00 row went with the payment and that the receipt's row was kept.
            if (payment)
                QCOMPARE(company.applied(company.rentB), RentRunCompany::raw("200"));
        } else {
            QCOMPARE(left, 1);
            QCOMPARE(text(screen, "lblPayNum"), number);
            QVERIFY(!child(screen, "qvbDelete")->isHidden());
            // The comparison starts at the space before "was", so the name in front of it is left
            // open.
            if (exported)
                QVERIFY(f.dialogs().last().text.contains(payment ? QStringLiteral(" was unable to delete the payment.\r\n\n")
                                                                 : QStringLiteral(" was unable to delete the prepayment.\r\n\n")));
        }
    }

    // A prepayment whose stamp a stop lost after the accounting company took it shows as not
    // exported. Its Delete finds it there and keeps it: the box names the batch that holds it,
    // and the screen shows the batch it is now marked with, without Delete.
    void aPrepaymentTheLedgerHoldsIsKept()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        DocumentCompany company(f);
        QVERIFY(company.fill());
        QVERIFY(f.company().addCustomer(QStringLiteral("T1"), QStringLiteral("Ann Li")));
        data::Connection &c = f.connection();
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Prepayments] SET [PrePayDate] = ? WHERE [ID] = ?;"),
                             {RentRunCompany::at(QDate(2024, 3, 4)), company.pp}));
        // The export runs for real here, so that the accounting company actually holds PP-1. The
        // context keeps the address of the connection, which therefore has to live as long as the
        // context is used.
        ledgerexport::ExportContext context;
        context.session = f.session();
        context.connection = &c;
        context.kind = ledgerexport::ExportKind::Prepayments;
        context.login = QStringLiteral("CLERK");
        context.options.accrual = true;
        context.options.receiptBatch = 0;
        context.options.receiptPost = 0;
        context.options.receiptBank = QStringLiteral("OPER");
        ledgerexport::ExportList list;
        // Loaded with the kind and options of the context, so the list and the export agree on
        // what is offered. PP-1 is the one prepayment in the company, hence the count of 1.
        QVERIFY(list.load(context.kind, c, context.options, {}));
        QCOMPARE(list.count(), 1);
        list.selectAll(true);
        ledgerexport::BatchState batch;
        QVector<ledgerexport::BatchState> batches;
        QVERIFY(ledgerexport::Export_Receipts(context, list, batch, batches));
        // The export's return value alone does not say that this row went through, so its status
        // is checked as well, with the last box as the message.
        QVERIFY2(list.status(0) == ledgerexport::RowStatus::Exported,
                 qPrintable(f.dialogs().count() ? f.dialogs().last().text : QString()));
        const QString stampOf = QStringLiteral("SELECT [APBatch_ID] FROM [Prepayments] WHERE [ID] = ?;");
        // The stamp is kept so that the test can show later that the same batch ID was put back.
        const qint32 holding = dbtest::scalar(c, stampOf, {company.pp}).toInt();
        QCOMPARE(holding, batch.batchId);
        // Plays the stop: the program's own row loses its batch while the accounting company keeps
        // the prepayment.
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Prepayments] SET [APBatch_ID] = 0 WHERE [ID] = ?;"), {company.pp}));

        frmDocument *screen = showDocumentDetails({0, company.pp});
        QVERIFY(!child(screen, "qvbDelete")->isHidden());
        f.dialogs().answer(Dialogs::Answer::Yes);
        screen->qvbDelete_Click();
        QCOMPARE(f.dialogs().titles(), (QStringList{QStringLiteral("Confirm Delete"), QStringLiteral("Delete Aborted")}));
        // The message and the label use the batch's number, while the table stores its ID. Both
        // are compared, each with its own value.
        QCOMPARE(f.dialogs().last().text, QStringLiteral("PP-1 is in batch %1 of the accounting company, so it is not "
                                                         "deleted: it is now marked exported with that batch.")
                                              .arg(batch.number));
        QCOMPARE(dbtest::scalar(c, stampOf, {company.pp}).toInt(), holding);
        QCOMPARE(text(screen, "lblAPBatch"), QString::number(batch.number));
        QCOMPARE(text(screen, "lblPayNum"), QStringLiteral("PP-1"));
        QVERIFY(child(screen, "qvbDelete")->isHidden());
    }
};

// The moc include that follows is needed because the Q_OBJECT classes are defined in a .cpp and
// not in a header.
TENMORA_TEST(TestDocumentScreen)
#include "tst_DocumentScreen.moc"
