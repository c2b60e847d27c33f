/*
 * Drives the payment entry screen through Qt Test against a prepared database and checks the
 * widgets, the stored rows and the message boxes after each step. PaymentCompany fills the data,
 * sets the options and opens the screen, while the small helpers after it type into boxes and pick
 * types the way a user would. A typical test fills the company, opens the screen, enters an
 * amount, ticks invoices in the grid and saves. The options must be in the database and loaded
 * before a screen opens, and an amount must be typed and its box left before it can be spread over
 * the grid.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "program/documents/ChargeRules.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/frmPayment.h"
#include "program/session/frmMDI.h"
#include "program/tenants/frmTenant.h"
#include "program/session/modDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace documents;

namespace {

// A company with one tenancy (T1) owing a rent of 600.00 and a charge of 50.00, a cheque
// payment type and the prepayment type; the bank options as asked.
struct PaymentCompany
{
    // Held by reference, so the fixture must outlive this object; the tests declare the fixture
    // first for that reason.
    ScreenFixture &f;
    RentRunCompany co;
    RentRunCompany::Tenancy t1;
    // Stays 0 until fill() has inserted the row; fill() reads a 0 here, or in chargeId, as a
    // failed insert.
    int rentId = 0;
    int chargeId = 0;

    // Only stores the fixture and hands its connection to the company. No tenancy exists until
    // fill() has returned true.
    explicit PaymentCompany(ScreenFixture &fixture) : f(fixture), co(fixture.connection()) {}

    // Prepares the whole starting state and returns false when a step fails, so tests wrap it in
    // QVERIFY. The flags become 1 or 0 in the option tables: several banks, prepaying the rest of
    // a receipt, and automatic numbers, the last for payments and prepayments alike. With all
    // three left out, a test has one fixed bank and must type its own document numbers.
    bool fill(bool multiBank = false, bool autoPrepay = false, bool autoNumbers = false)
    {
        f.mainWindow();
        if (!co.fill())
            return false;
        t1 = co.tenancy(QStringLiteral("T1"), co.raw("600"), QDate(2020, 1, 1));
        // Tests find the rent by this document number in grid column 2, since they do not count on
        // the rent or the charge coming first.
        rentId = dbtest::rent(f.connection(), t1.tenantId, t1.unitId, QStringLiteral("T1-0324"), co.raw("600"));
        chargeId = dbtest::charge(f.connection(), t1.tenantId, t1.unitId, QStringLiteral("C-1"), co.raw("50"));
        // The two updates are chained with &&, so the numbering is not touched when the first one
        // fails. Get_Defaults still runs then, but the result is false.
        const bool ok = dbtest::exec(f.connection(),
                                     QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 11, [R_BaBank] = 'OPER', "
                                                    "[R_BaMulti] = ?, [P_AutoPrepay] = ?;"),
                                     {multiBank ? 1 : 0, autoPrepay ? 1 : 0})
            && dbtest::exec(f.connection(), QStringLiteral("UPDATE [AutoNumber] SET [ANPayment] = ?, [ANPrepay] = ?, "
                                                           "[PayPrefix] = 'P', [PrepayPrefix] = 'PP';"),
                            {autoNumbers ? 1 : 0, autoNumbers ? 1 : 0});
        // Must come after the updates: it reloads the options for the session, and a screen opened
        // later goes by what was loaded here.
        Get_Defaults();
        return ok && rentId && chargeId;
    }

    // Opens the screen with the tenancy already chosen, as another screen would. The opener is the
    // object told about a save through its m_enmFromForm property; with none given, nobody is
    // told. The fixture's main window must already exist, which fill() sees to.
    frmPayment *open(frmPayment::Mode mode, int caller = CallerTenant, QObject *opener = nullptr)
    {
        frmPayment::Preset p;
        p.mode = mode;
        p.tenantId = t1.tenantId;
        p.unitId = t1.unitId;
        p.callerCode = caller;
        p.opener = opener;
        return Show_PaymentScreen(p);
    }

    // Used to prove that a refused save wrote nothing, or that a second save did not add a row.
    int count(const char *table) { return co.count(QLatin1String(table)); }
    // Returns the Paid flag as 1 or 0. The table name is pasted into the statement because a name
    // cannot be bound as a parameter; the ID is bound.
    int paid(const char *table, int id)
    {
        return dbtest::scalar(f.connection(), QStringLiteral("SELECT [Paid] FROM [%1] WHERE [ID] = ?;").arg(QLatin1String(table)),
                              {id})
            .toInt();
    }
};

// Finds a widget at any depth below the screen by its object name. The result is null when the
// name is absent or the widget is not a T, and callers use it unchecked, so renaming a widget
// means changing the names here too. The default QWidget is enough for enabled and hidden checks.
template <class T = QWidget>
T *child(QWidget *screen, const char *name)
{
    return screen->findChild<T *>(QLatin1String(name));
}

// Replaces the text through key events, so the box reacts as it does to a user. It does not leave
// the box: the caller runs the matching _Leave handler, whose result tells whether the entry was
// accepted.
void type(QWidget *screen, const char *box, const QString &text)
{
    auto *line = child<QLineEdit>(screen, box);
    line->setFocus();
    line->selectAll();
    // Clears the box even when the new text is empty, since keyClicks with an empty string sends
    // nothing. Tests that empty a date or a bank code rely on this.
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
}

// Picks the type by the ID stored with the entry, not by its caption or position. An ID that is
// not in the list gives index -1, which leaves nothing selected.
void chooseType(frmPayment *screen, int id)
{
    auto *types = child<QComboBox>(screen, "cboType");
    types->setCurrentIndex(types->findData(id));
    // Called by hand because setting the index from code is not a user's choice from the list, and
    // the screen has to take the new type into its record.
    screen->cboType_Click();
}

// A receipt of the amount with its type and number, nothing ticked yet.
void enterReceipt(frmPayment *screen, int typeId, const QString &amount, const QString &number)
{
    // The amount goes first and is accepted before the type and number are entered. A failed
    // QVERIFY here returns from this helper only; the test is marked as failed, but its caller
    // runs on.
    type(screen, "eqeAmount", amount);
    QVERIFY(screen->eqeAmount_Leave());
    chooseType(screen, typeId);
    type(screen, "txtCode", number);
    QVERIFY(screen->txtCode_Leave());
}

// The payment screen with a receipt of the amount typed and its box left; the rent's row of
// the grid in `rentRow`. Null when the amount was refused.
frmPayment *openReceipt(PaymentCompany &company, const QString &amount, int *rentRow)
{
    // The type and number are left out on purpose, for tests that work on the grid and never save.
    // When the amount is refused, rentRow is not written, so callers start it at -1 and check the
    // pointer first.
    frmPayment *screen = company.open(frmPayment::PaymentMode);
    type(screen, "eqeAmount", amount);
    if (!screen->eqeAmount_Leave())
        return nullptr;
    *rentRow = child<FlexGrid>(screen, "flgInvoice")->cellText(0, 2) == QLatin1String("T1-0324") ? 0 : 1;
    return screen;
}

}

// Each test builds its own fixture and company, so no rows, windows or recorded boxes carry over
// from one to the next. Slots ending in _data supply the rows for the test of the same name. The
// fixture's problem text is checked before anything else uses the database.
class TestPaymentScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The same steps run for both kinds of entry; only a payment has invoices to settle, so the
    // grid is expected for the first row and not for the second.
    void theMainWindowOpensAnEmptyEntry_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("grid");
        QTest::newRow("New Payment") << "mnuFilePaymentNew" << "Payment" << true;
        QTest::newRow("New Prepayment") << "mnuFilePrepayNew" << "Prepayment" << false;
    }
    void theMainWindowOpensAnEmptyEntry()
    {
        QFETCH(QString, command);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        QCOMPARE(f.mainWindow().action(QStringLiteral("mnuFilePaymentNew"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        f.mainWindow().runCommand(command);
        // The toolbar button comes after the menu command and must not open a second window or
        // change the first: exactly one screen is found below, still with the caption of the
        // command that opened it.
        f.mainWindow().tlbMDI_ButtonClick(QStringLiteral("Payments"));
        QList<frmPayment *> screens = f.mainWindow().mdiArea()->findChildren<frmPayment *>();
        QCOMPARE(screens.size(), 1);
        frmPayment *screen = screens.first();
        QTEST(screen->windowTitle(), "caption");
        QVERIFY(child<QLineEdit>(screen, "txtTenant")->text().isEmpty());
        // With no tenant chosen there is nothing to pay for, so the amount stays locked along with
        // Save and Print.
        QVERIFY(!child(screen, "eqeAmount")->isEnabled());
        QVERIFY(!child(screen, "qvbSave")->isEnabled());
        QVERIFY(!child(screen, "qvbPrint")->isEnabled());
        // isHidden reports whether the grid itself was hidden, whatever the state of its parents,
        // which isVisible would mix in.
        QTEST(!child(screen, "flgInvoice")->isHidden(), "grid");
        QCOMPARE(f.dialogs().count(), 0);
    }

    // Tried as a new user would: the tenant screen's New Payment pays the month's rent.
    void aPaymentPaysARentAndTellsTheTenantScreen()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        // A bare QObject stands in for the calling screen; the dynamic property set on it is all
        // the test needs to see.
        QObject opener;
        frmPayment *screen = company.open(frmPayment::PaymentMode, CallerTenant, &opener);
        QVERIFY(screen);
        QCOMPARE(child<QLineEdit>(screen, "txtTenant")->text(), QStringLiteral("T1"));
        QCOMPARE(child<QListWidget>(screen, "lvwTenant")->count(), 3);
        auto *grid = child<FlexGrid>(screen, "flgInvoice");
        QCOMPARE(grid->rowCount(), 2);
        // The tenant is known and two invoices are listed, but no money has been entered, so there
        // is nothing to save yet.
        QVERIFY(!child(screen, "qvbSave")->isEnabled());
        QCOMPARE(child<QLineEdit>(screen, "eqeBankCode")->text(), QStringLiteral("OPER"));

        enterReceipt(screen, company.co.cheque, QStringLiteral("600"), QStringLiteral("R-100"));
        const int rentRow = grid->cellText(0, 2) == QLatin1String("T1-0324") ? 0 : 1;
        // Ticking the rent applies as much of the receipt as it can take: 600 against a rent of
        // 600 puts 600.00 in column 4 and leaves 0.00 undistributed.
        screen->flgInvoice_Click(rentRow);
        QCOMPARE(grid->cellText(rentRow, 4), QStringLiteral("600.00"));
        QCOMPARE(child<QLabel>(screen, "lblUnDist")->text(), QStringLiteral("0.00"));
        QVERIFY(child(screen, "qvbSave")->isEnabled());
        // With two rows, 1 - rentRow is the charge. Nothing is left of the 600, so ticking it
        // brings up a message and applies nothing.
        screen->flgInvoice_Click(1 - rentRow);
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("No Funds Remaining")});
        // Emptied so that the zero count after the save speaks for the save alone.
        f.dialogs().clear();

        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(f.dialogs().count(), 0);
        // The rent was covered in full and is marked paid; the charge got nothing and must stay
        // open.
        QCOMPARE(company.paid("Rents", company.rentId), 1);
        QCOMPARE(company.paid("Charges", company.chargeId), 0);
        QCOMPARE(opener.property("m_enmFromForm").toInt(), RefreshPaymentSaved);
        QVERIFY(screen->payment().id > 0);
        QCOMPARE(dbtest::scalar(f.connection(), QStringLiteral("SELECT [BankCode] FROM [Payments];")).toString(),
                 QStringLiteral("OPER"));
        // A saved payment can be printed but no longer changed: amount, tenant and Save are
        // locked. A saved prepayment behaves differently and stays editable.
        QVERIFY(child(screen, "qvbPrint")->isEnabled());
        QVERIFY(!child(screen, "eqeAmount")->isEnabled());
        QVERIFY(!child(screen, "txtTenant")->isEnabled());
        QVERIFY(!child(screen, "qvbSave")->isEnabled());
        // Closing asks nothing once saved.
        screen->parentWidget()->close();
        QCOMPARE(f.dialogs().count(), 0);
    }

    // A payment entered from the main window, as a clerk does with the Tenant screen open: the
    // tenant box is looked up with Enter, and the Tenant screen shows the payment once it is
    // the active window again.
    void aPaymentEnteredElsewhereReachesTheTenantScreen()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        tenants::frmTenant *tenant = tenants::Show_TenantScreen();
        QVERIFY(tenant);
        tenant->Get_TenantInfo(company.t1.tenantId, company.t1.unitId);
        // Taken while the tenant window is the active one, before the payment window opens and
        // becomes active, so the test can return to it later.
        QMdiSubWindow *tenantWindow = f.mainWindow().mdiArea()->activeSubWindow();
        // Looks for the receipt number in the tenant screen's payment grid. The grid is found
        // again on each call, and a missing grid counts as no payment.
        const auto hasPayment = [tenant] {
            auto *grid = tenant->findChild<QTableWidget *>(QStringLiteral("flgPayment"));
            return grid && !grid->findItems(QStringLiteral("R-100"), Qt::MatchExactly).isEmpty();
        };
        // Shows that the number is absent beforehand, so finding it at the end can only come from
        // this save.
        QVERIFY(!hasPayment());

        f.mainWindow().runCommand(QStringLiteral("mnuFilePaymentNew"));
        frmPayment *screen = f.mainWindow().mdiArea()->findChild<frmPayment *>();
        QVERIFY(screen);
        auto *box = child<QLineEdit>(screen, "txtTenant");
        box->setFocus();
        // Focus may arrive through the event loop, so this waits for it. The later check that
        // Enter moved the focus away would mean nothing if the box had never held it.
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("T1"));
        QTest::keyClick(box, Qt::Key_Enter);
        QVERIFY(!box->hasFocus());
        QCOMPARE(child<QListWidget>(screen, "lvwTenant")->count(), 3);
        QVERIFY(f.dialogs().titles().isEmpty());
        enterReceipt(screen, company.co.cheque, QStringLiteral("600"), QStringLiteral("R-100"));
        auto *grid = child<FlexGrid>(screen, "flgInvoice");
        screen->flgInvoice_Click(grid->cellText(0, 2) == QLatin1String("T1-0324") ? 0 : 1);
        QVERIFY(screen->qvbSave_Click());

        // Activating the window is what makes the tenant screen read its payments again. That may
        // happen a little later, hence the waiting check.
        f.mainWindow().mdiArea()->setActiveSubWindow(tenantWindow);
        QTRY_VERIFY(hasPayment());
    }

    // Mends one fault at a time and saves after each, so the title of the last box shows which
    // check comes next: undistributed money, then the payment type, then the number. Nothing may
    // reach the Payments table at any stage.
    void theSaveRefusalsComeInOrder()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        frmPayment *screen = company.open(frmPayment::PaymentMode);
        // 650 is exactly the rent of 600 plus the charge of 50. Whichever of them is row 0, the
        // first tick leaves 50 or 600 undistributed and the second brings it to zero.
        type(screen, "eqeAmount", QStringLiteral("650"));
        QVERIFY(screen->eqeAmount_Leave());
        screen->flgInvoice_Click(0);
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().last().title, QStringLiteral("Undistributed Amount Remaining"));
        screen->flgInvoice_Click(1);
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().last().title, QStringLiteral("Required Information Missing"));
        // The refusal also marks the label of the missing field, so the user sees what to fill in.
        QVERIFY(child<QLabel>(screen, "lblPayment4")->property("required").toBool());
        chooseType(screen, company.co.cheque);
        // Automatic numbers are off in this company, so an empty number is refused once the type
        // is there.
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().last().title, QStringLiteral("Payment Number Required"));
        QCOMPARE(company.count("Payments"), 0);
    }

    // Amounts with separators and a dollar sign are read; anything else is refused.
    void typedAmounts_data()
    {
        // The last column is the amount expected in the record. For refused text it is 0, because
        // a refusal must not leave a partly read value behind.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("amount");
        QTest::newRow("separators") << "1,000.00" << true << "1000";
        QTest::newRow("dollar") << "$100" << true << "100";
        QTest::newRow("letters") << "abc" << false << "0";
        // Not the 3 before the letters: the whole text is refused.
        QTest::newRow("letters for zeros") << "3OO" << false << "0";
        // Amounts go down to whole cents. 0.005 has a real third decimal and is refused, while the
        // third decimal of 100.500 is a zero and loses nothing.
        QTest::newRow("negative") << "-5" << false << "0";
        QTest::newRow("half a cent") << "0.005" << false << "0";
        QTest::newRow("zeros after the cents") << "100.500" << true << "100.5";
    }
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, amount);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        frmPayment *screen = company.open(frmPayment::PaymentMode);
        type(screen, "eqeAmount", typed);
        QCOMPARE(screen->eqeAmount_Leave(), accepted);
        QCOMPARE(screen->payment().amount, *Currency::fromPlainString(amount));
        // An accepted amount shows no box and a refused one shows exactly one.
        QCOMPARE(f.dialogs().count(), accepted ? 0 : 1);
        if (!accepted) {
            QCOMPARE(f.dialogs().last().title, QStringLiteral("Invalid Input"));
            QVERIFY2(f.dialogs().last().text.contains(QStringLiteral("Payment Amount")), qPrintable(f.dialogs().last().text));
        }
        else
            QCOMPARE(child<QLabel>(screen, "lblUnDist")->text(), Currency::fromPlainString(amount)->toString(2));
    }

    // Tried as a user would: "3OO" typed for 300 and the box left with Tab is refused by name,
    // not read as 3.00, and the focus stays in the box.
    void anAmountWithLettersIsRefusedWhenTheBoxIsLeft()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        frmPayment *screen = company.open(frmPayment::PaymentMode);
        auto *amount = child<QLineEdit>(screen, "eqeAmount");
        QVERIFY(amount->isEnabled());
        type(screen, "eqeAmount", QStringLiteral("3OO"));
        QTRY_VERIFY(amount->hasFocus());
        QCOMPARE(amount->text(), QStringLiteral("3OO"));
        // Here the handler runs through the real focus change, not by a direct call. The exact
        // title list shows that leaving the box and getting the focus back does not raise the
        // message twice.
        QTest::keyClick(amount, Qt::Key_Tab);
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Input")});
        QVERIFY2(f.dialogs().last().text.contains(QStringLiteral("Payment Amount")), qPrintable(f.dialogs().last().text));
        QTRY_VERIFY(amount->hasFocus());
        QCOMPARE(screen->payment().amount, Currency());
    }

    // Commits values to the applied column directly, without the cell's edit box. The limit here
    // is the money in the receipt, not the balance of the rent.
    void typedAppliedAmountsAreCheckedAgainstTheirLimit()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        int rentRow = -1;
        frmPayment *screen = openReceipt(company, QStringLiteral("100"), &rentRow);
        QVERIFY(screen);
        auto *grid = child<FlexGrid>(screen, "flgInvoice");
        screen->flgInvoice_Click(rentRow);
        // 150 would fit the rent of 600 but not the receipt of 100, so it is refused and the cell
        // keeps the 100.00 set by the tick.
        screen->flgInvoice_Commit(rentRow, QStringLiteral("150"));
        QCOMPARE(f.dialogs().last().title, QStringLiteral("Invalid Applied Amount"));
        QCOMPARE(grid->cellText(rentRow, 4), QStringLiteral("100.00"));
        screen->flgInvoice_Commit(rentRow, QStringLiteral("40"));
        // Applying 40 leaves 600 - 40 = 560.00 open on the rent, and 100 - 40 = 60.00 of the
        // receipt undistributed.
        QCOMPARE(grid->cellText(rentRow, 5), QStringLiteral("560.00"));
        QCOMPARE(child<QLabel>(screen, "lblUnDist")->text(), QStringLiteral("60.00"));
        screen->flgInvoice_Commit(rentRow, QStringLiteral("abc"));
        QCOMPARE(f.dialogs().last().title, QStringLiteral("Invalid Input"));
    }

    // Tried as a user would: the rent ticked by Space, "3OO" typed in its applied amount and the
    // cell left with Tab is refused by one box naming the field; the cell keeps what it held.
    void aLetterInAnAppliedAmountIsRefusedByOneBox()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        int rentRow = -1;
        frmPayment *screen = openReceipt(company, QStringLiteral("100"), &rentRow);
        QVERIFY(screen);
        auto *grid = child<FlexGrid>(screen, "flgInvoice");
        // The cursor has to be on the rent's row before Space is pressed, because the key acts on
        // the current row.
        QVERIFY(grid->moveTo(rentRow, 0));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(grid->cellText(rentRow, 4), QStringLiteral("100.00"));
        // Moving to the applied column opens the edit box over the cell; it must be visible before
        // keys are sent to it.
        QVERIFY(grid->moveTo(rentRow, 4));
        QVERIFY(grid->editBox()->isVisible());
        grid->editBox()->selectAll();
        QTest::keyClicks(grid->editBox(), QStringLiteral("3OO"));
        f.dialogs().clear();
        QTest::keyClick(grid->editBox(), Qt::Key_Tab);
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Input")});
        QVERIFY2(f.dialogs().last().text.contains(QStringLiteral("Applied")), qPrintable(f.dialogs().last().text));
        QTRY_VERIFY(grid->editBox()->hasFocus());
        // The typed text stays in the editor for mending, while the cell beneath still holds the
        // last accepted amount.
        QCOMPARE(grid->cellText(rentRow, 4), QStringLiteral("100.00"));
    }

    // Uses a prepayment, which needs no invoices, to test the date box alone. The date is refused
    // each time the box is left until it is mended or emptied.
    void anInvalidDateKeepsTheFocusAndAnEmptyOneIsNoDate()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        frmPayment *screen = company.open(frmPayment::PrepaymentMode);
        type(screen, "eqePayDate", QStringLiteral("31/31/2024"));
        QVERIFY(!screen->eqePayDate_Leave());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Date")});
        // Still not mended: refused again.
        QVERIFY(!screen->eqePayDate_Leave());
        type(screen, "eqePayDate", QString());
        QVERIFY(screen->eqePayDate_Leave());
        // An emptied box is a valid entry, and the record then holds 1899-12-31 as its value for
        // no date.
        QCOMPARE(screen->payment().payDate, QDate(1899, 12, 31));
    }

    // With one bank the company's code is shown and cannot be changed; with several an
    // emptied box takes it back and an unknown code is refused once.
    void bankCodes()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill(false));
        frmPayment *screen = company.open(frmPayment::PrepaymentMode);
        auto *bank = child<EditBox>(screen, "eqeBankCode");
        QCOMPARE(bank->text(), QStringLiteral("OPER"));
        QVERIFY(!bank->isEnabled());
        QCOMPARE(child<QLabel>(screen, "lblBankDesc")->text(), QStringLiteral(" Operating Account"));
        // Closed before the option changes, as the screen opened afterwards is the one that must
        // offer the choice of bank.
        screen->parentWidget()->close();

        QVERIFY(dbtest::exec(f.connection(), QStringLiteral("UPDATE [Defaults] SET [R_BaMulti] = 1;")));
        // The update alone changes just the table; the session has to load the options again
        // before the next screen opens.
        Get_Defaults();
        f.dialogs().clear();
        screen = company.open(frmPayment::PrepaymentMode);
        bank = child<EditBox>(screen, "eqeBankCode");
        QVERIFY(bank->isEnabled());
        // Emptying the box is no error: on leaving it the company's own code is filled in again.
        type(screen, "eqeBankCode", QString());
        QVERIFY(screen->eqeBankCode_Leave());
        QCOMPARE(bank->text(), QStringLiteral("OPER"));
        // The second code contains spaces and the word OR and must end in the same plain refusal
        // as any other unknown code.
        for (const QString &code : {QStringLiteral("SAVE"), QStringLiteral("B1 OR X")}) {
            f.dialogs().clear();
            type(screen, "eqeBankCode", code);
            QVERIFY(!screen->eqeBankCode_Leave());
            QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Entry")});
            QVERIFY(child<QLabel>(screen, "lblBankDesc")->text().isEmpty());
            // Left again unchanged, it stays.
            QVERIFY(screen->eqeBankCode_Leave());
            QCOMPARE(f.dialogs().count(), 1);
        }
        // The code is found whatever its case, and the description emptied by the refusals comes
        // back.
        type(screen, "eqeBankCode", QStringLiteral("oper"));
        QVERIFY(screen->eqeBankCode_Leave());
        QCOMPARE(child<QLabel>(screen, "lblBankDesc")->text().trimmed(), QStringLiteral("Operating Account"));
    }

    // A number is checked only against its own kind of document.
    void aNumberIsCheckedInItsOwnTable()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        // Puts N-1 into the payments only, so the same number is taken for a payment and free for
        // a prepayment.
        dbtest::payment(f.connection(), company.t1.tenantId, company.t1.unitId, QStringLiteral("N-1"), 0);
        frmPayment *screen = company.open(frmPayment::PaymentMode);
        type(screen, "txtCode", QStringLiteral("N-1"));
        QVERIFY(!screen->txtCode_Leave());
        QCOMPARE(f.dialogs().last().text, paymentDuplicateNumberText(false));
        // A number already in use is removed from the box, so the user has to type a new one.
        QVERIFY(child<QLineEdit>(screen, "txtCode")->text().isEmpty());
        // Switching the kind of document on the open screen also switches the table the number is
        // checked against.
        screen->optPay_Click(frmPayment::PrepaymentMode);
        type(screen, "txtCode", QStringLiteral("N-1"));
        QVERIFY(screen->txtCode_Leave());
        QCOMPARE(screen->payment().number, QStringLiteral("N-1"));
    }

    // A prepayment: Save follows the amount; a saved one stays editable and saves again
    // into the same row.
    void aPrepaymentIsSavedAndChangedInPlace()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill(false, false, true));
        QObject list;
        frmPayment *screen = company.open(frmPayment::PrepaymentMode, CallerTransactions, &list);
        QVERIFY(!child(screen, "qvbSave")->isEnabled());
        type(screen, "eqeAmount", QStringLiteral("250"));
        // Save already follows the text while it is being typed, since the amount box has not been
        // left at this point. Typing 0 switches it off again.
        QVERIFY(child(screen, "qvbSave")->isEnabled());
        type(screen, "eqeAmount", QStringLiteral("0"));
        QVERIFY(!child(screen, "qvbSave")->isEnabled());
        type(screen, "eqeAmount", QStringLiteral("250"));
        QVERIFY(screen->eqeAmount_Leave());
        // An amount is enough to enable Save but not to pass it: the payment type is still
        // missing.
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().last().title, QStringLiteral("Required Information Missing"));
        chooseType(screen, company.co.cheque);
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(list.property("m_enmFromForm").toInt(), RefreshPaymentSaved);
        // Automatic numbers are on, so no number was typed: the prefix PP set in fill() is
        // followed by the first number. The label's text ends in a space, which the comparison has
        // to include.
        QCOMPARE(child<QLabel>(screen, "lblShowCode")->text(), QStringLiteral("PP0001 "));
        QVERIFY(child(screen, "eqeAmount")->isEnabled());
        type(screen, "eqeAmount", QStringLiteral("300"));
        QVERIFY(screen->eqeAmount_Leave());
        QVERIFY(screen->qvbSave_Click());
        // One row holding 300 shows that the second save updated the first prepayment. A second
        // insert would give a count of 2.
        QCOMPARE(company.count("Prepayments"), 1);
        QCOMPARE(dbtest::scalar(f.connection(), QStringLiteral("SELECT [Amount] FROM [Prepayments];")).toLongLong(),
                 company.co.raw("300"));
    }

    // The rest of a receipt becomes a prepayment under a typed number, which is refused
    // before anything is written when a prepayment already has it, or when it is longer than
    // a number may be (each with its own reason).
    void theRestsNumberIsCheckedBeforeAnyWrite_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("reason");
        QTest::newRow("taken") << QStringLiteral("PP-9") << QStringLiteral("already exists");
        // One character over NumberSize is the shortest text that must be refused for its length.
        QTest::newRow("too long") << QString(NumberSize + 1, QLatin1Char('7')) << QStringLiteral("longer than 30 characters");
    }
    void theRestsNumberIsCheckedBeforeAnyWrite()
    {
        QFETCH(QString, refused);
        QFETCH(QString, reason);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill(false, true));
        // This prepayment is present for both data rows, so the count after a refused save is 1
        // and not 0.
        PrepaymentRecord taken{0, company.t1.tenantId, company.t1.unitId, company.co.prepay, QStringLiteral("PP-9"),
                               QDate(2024, 1, 2), *Currency::fromPlainString(QStringLiteral("5")), {}, {}, {}};
        QVERIFY(insertPrepayment(f.connection(), taken, QStringLiteral("ADMIN")));
        frmPayment *screen = company.open(frmPayment::PaymentMode);
        enterReceipt(screen, company.co.cheque, QStringLiteral("1000"), QStringLiteral("R-1"));
        auto *grid = child<FlexGrid>(screen, "flgInvoice");
        const int rentRow = grid->cellText(0, 2) == QLatin1String("T1-0324") ? 0 : 1;
        screen->flgInvoice_Click(rentRow);
        auto *box = child<QCheckBox>(screen, "chkAutoPrepay");
        QVERIFY(box->isEnabled());
        // A click goes through the same signal as a user's. The receipt of 1000 less the rent of
        // 600 leaves 400, which moves from the undistributed amount to the prepayment, so the
        // screen balances at 0.00.
        box->click();
        QCOMPARE(child<QLabel>(screen, "lblUnDist")->text(), QStringLiteral("0.00"));
        QCOMPARE(child<QLabel>(screen, "lblPrepayAmt")->text().trimmed(), QStringLiteral("400.00"));

        // The text is queued before the save because the question for the prepayment's number is
        // asked while qvbSave_Click runs.
        f.dialogs().type(refused);
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().last().title, QStringLiteral("Invalid Entry"));
        QVERIFY2(f.dialogs().last().text.contains(reason), qPrintable(f.dialogs().last().text));
        // Both tables are checked: the payment must not be written when the number for its rest is
        // refused.
        QCOMPARE(company.count("Payments"), 0);
        QCOMPARE(company.count("Prepayments"), 1);

        f.dialogs().type(QStringLiteral("PP-10"));
        QVERIFY(screen->qvbSave_Click());
        // The payment is stored with the 600 that was applied, not the 1000 received; the other
        // 400 is in the new prepayment, so the two rows add up to the receipt.
        QCOMPARE(dbtest::scalar(f.connection(), QStringLiteral("SELECT [Amount] FROM [Payments];")).toLongLong(),
                 company.co.raw("600"));
        QCOMPARE(child<QLabel>(screen, "lblPrepayNum")->text(), QStringLiteral("PP-10 "));
        QCOMPARE(dbtest::scalar(f.connection(), QStringLiteral("SELECT [Amount] FROM [Prepayments] WHERE [PrePayNumber] = 'PP-10';"))
                     .toLongLong(),
                 company.co.raw("400"));
        QCOMPARE(company.paid("Rents", company.rentId), 1);
    }

    // Apply Document spends a prepayment of the tenant's on its open rent: the type becomes
    // the prepayment type, the document box replaces type and amount.
    void applyDocumentSpendsAPrepayment()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        PrepaymentRecord held{0, company.t1.tenantId, company.t1.unitId, company.co.prepay, QStringLiteral("PP-5"),
                              QDate(2024, 1, 2), *Currency::fromPlainString(QStringLiteral("600")), {}, {}, {}};
        QVERIFY(insertPrepayment(f.connection(), held, QStringLiteral("ADMIN")));
        frmPayment *screen = company.open(frmPayment::PaymentMode);
        auto *trans = child<QComboBox>(screen, "cboTrans");
        // The enum value serves as the index in the list, so the order of the entries must match
        // the enum. The click handler is then called by hand, as for the payment types.
        trans->setCurrentIndex(ApplyDocument);
        screen->cboTrans_Click();
        QVERIFY(child(screen, "cboType")->isHidden());
        QVERIFY(child(screen, "eqeAmount")->isHidden());
        QVERIFY(!child(screen, "txtDocument")->isHidden());
        QCOMPARE(child<QLabel>(screen, "lblPayment4")->text(), QStringLiteral("Document Number"));
        // The user does not choose a type here; the screen sets the prepayment type itself, which
        // is why its box can be hidden.
        QCOMPARE(screen->payment().paymentTypeId, company.co.prepay);

        // An unknown document is refused and the box emptied. This comes first to show that a good
        // number still works after a failed one.
        type(screen, "txtDocument", QStringLiteral("NOPE"));
        QVERIFY(!screen->txtDocument_Leave());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Entry")});
        QVERIFY(child<QLineEdit>(screen, "txtDocument")->text().isEmpty());
        type(screen, "txtDocument", QStringLiteral("PP-5"));
        QVERIFY(screen->txtDocument_Leave());
        // The amount comes from the document: all 600 of the prepayment can be applied, so it
        // starts out as undistributed.
        QCOMPARE(child<QLabel>(screen, "lblAppAmount")->text(), QStringLiteral("600.00"));
        QCOMPARE(child<QLabel>(screen, "lblUnDist")->text(), QStringLiteral("600.00"));

        auto *grid = child<FlexGrid>(screen, "flgInvoice");
        const int rentRow = grid->cellText(0, 2) == QLatin1String("T1-0324") ? 0 : 1;
        screen->flgInvoice_Click(rentRow);
        type(screen, "txtCode", QStringLiteral("AD-1"));
        QVERIFY(screen->txtCode_Leave());
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(company.paid("Rents", company.rentId), 1);
        // The rent took the whole 600, so the prepayment has nothing left and is marked complete.
        QCOMPARE(dbtest::scalar(f.connection(), QStringLiteral("SELECT [Complete] FROM [Prepayments];")).toInt(), 1);
        // The payment keeps the ID of the prepayment it spent, which ties the two rows together.
        QCOMPARE(dbtest::scalar(f.connection(), QStringLiteral("SELECT [Prepayments_ID] FROM [Payments];")).toInt(), held.id);
    }

    // Applying a document sets the prepayment type behind the user's back, so going back must drop
    // it, or a receipt would be saved under that type. What the user entered, here the comment and
    // the tenant, must survive both switches.
    void goingBackToReceiptClearsTheType()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        frmPayment *screen = company.open(frmPayment::PaymentMode);
        type(screen, "txtComment", QStringLiteral("At the desk"));
        // Leaving the box carries the comment into the record, which is what the last checks
        // compare.
        screen->txtComment_Leave();
        auto *trans = child<QComboBox>(screen, "cboTrans");
        trans->setCurrentIndex(ApplyDocument);
        screen->cboTrans_Click();
        trans->setCurrentIndex(Receipt);
        screen->cboTrans_Click();
        QCOMPARE(screen->payment().paymentTypeId, 0);
        QCOMPARE(child<QComboBox>(screen, "cboType")->currentIndex(), -1);
        QVERIFY(!child(screen, "cboType")->isHidden());
        QCOMPARE(screen->payment().comment, QStringLiteral("At the desk"));
        QCOMPARE(child<QLineEdit>(screen, "txtTenant")->text(), QStringLiteral("T1"));
    }

    // The payment entry finds its tenant by number or by both IDs; either way it gets who
    // pays and for which unit, and nothing it does not show.
    void thePayingTenantIsFoundByNumberOrByIds()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        // The full list in its exact order; a column added to either procedure or moved within it
        // makes the comparison fail.
        const QStringList columns{QStringLiteral("Tenant_ID"), QStringLiteral("TenantNumber"), QStringLiteral("FirstName"),
                                  QStringLiteral("LastName"),  QStringLiteral("Unit_ID"),      QStringLiteral("Name"),
                                  QStringLiteral("UnitNumber"), QStringLiteral("Phone1")};
        data::Command byNumber(f.connection());
        byNumber.setProcedure(QStringLiteral("sprRentNewTenantInfoNum"));
        // The spaces around the number are deliberate: the procedure must find T1 despite them.
        byNumber.appendText(QStringLiteral("TNum"), QStringLiteral(" T1 "), 20);
        data::Recordset rows;
        QVERIFY(byNumber.execute(&rows));
        QCOMPARE(rows.fieldNames(), columns);
        QCOMPARE(rows.recordCount(), 1);
        data::Command byIds(f.connection());
        byIds.setProcedure(QStringLiteral("sprRentNewTenantInfo"));
        byIds.appendInteger(QStringLiteral("TID"), company.t1.tenantId);
        byIds.appendInteger(QStringLiteral("UID"), company.t1.unitId);
        QVERIFY(byIds.execute(&rows));
        QCOMPARE(rows.fieldNames(), columns);
        QCOMPARE(rows.recordCount(), 1);

        TenancyInfo info;
        // Zero IDs with a number search by number; the later call with both IDs and an empty
        // number searches by the IDs.
        QCOMPARE(lookupTenancy(f.connection(), 0, 0, QStringLiteral("T1"), &info, TenancyFor::Payment), Lookup::Found);
        QCOMPARE(info.tenantId, company.t1.tenantId);
        QCOMPARE(info.unitId, company.t1.unitId);
        QCOMPARE(info.tenantNumber, QStringLiteral("T1"));
        QCOMPARE(lookupTenancy(f.connection(), company.t1.tenantId, company.t1.unitId, QString(), &info, TenancyFor::Payment),
                 Lookup::Found);
        QCOMPARE(info.unitId, company.t1.unitId);
        // A number nobody has is an ordinary answer of its own, not an error.
        QCOMPARE(lookupTenancy(f.connection(), 0, 0, QStringLiteral("T9"), &info, TenancyFor::Payment), Lookup::NotFound);

        frmPayment *screen = company.open(frmPayment::PaymentMode);
        QVERIFY(screen);
        QCOMPARE(child<QLineEdit>(screen, "txtTenant")->text(), QStringLiteral("T1"));
        QCOMPARE(child<QListWidget>(screen, "lvwTenant")->count(), 3);
        QCOMPARE(f.dialogs().count(), 0);
    }

    // A save that fails keeps the window and its entry.
    void aFailedSaveOnClosingKeepsTheWindow()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        PaymentCompany company(f);
        QVERIFY(company.fill());
        frmPayment *screen = company.open(frmPayment::PaymentMode);
        type(screen, "eqeAmount", QStringLiteral("600"));
        QVERIFY(screen->eqeAmount_Leave());
        // No payment type has been chosen, so a save cannot succeed whichever invoice is in row 0.
        screen->flgInvoice_Click(0);
        // Yes to the question on closing starts the save. When that save is refused, the close is
        // refused as well, so close() returns false and the window is still found.
        f.dialogs().answer(Dialogs::Answer::Yes);
        QVERIFY(!screen->parentWidget()->close());
        // The question comes first; the refusal of the save follows it, which is why only the
        // first title is compared.
        QCOMPARE(f.dialogs().titles().first(), QStringLiteral("Save Payment"));
        QVERIFY(f.mainWindow().mdiArea()->findChild<frmPayment *>());
        // Answering No gives up the entry, and the window may then close without saving.
        f.dialogs().answer(Dialogs::Answer::No);
        QVERIFY(screen->parentWidget()->close());
    }
};

TENMORA_TEST(TestPaymentScreen)
#include "tst_PaymentScreen.moc"
