/*
 * Checks the document list screen frmShow in its four kinds against a test database, working it
 * through its own widgets and handlers. Each test builds a ListWorkstation, calls ready(), usually
 * records documents through the company helper, and then calls open(), which runs the menu command
 * and returns the new list. Documents go in before open() because the list reads the database as
 * it opens; later changes show only after a reload, a new period, a filter or a handled
 * activation. Grid rows passed to the screen count the header as row 0, while gridText and
 * gridPictureSet count the first document as row 0.
 */
#include "tests/lists/ListCompany.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "common/DisplayHelpers.h"
#include "platform/data/Connection.h"
#include "platform/ui/EditBox.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/ListGrid.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmDocument.h"
#include "program/documents/frmPayment.h"
#include "program/documents/frmShow.h"
#include "program/session/frmMDI.h"
#include "program/session/modDefaults.h"
#include "program/session/modGlobal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace documents;

namespace {

// Read once at start-up, so the dates a test records and the dates it expects are counted from the
// same day.
const QDate Today = QDate::currentDate();

// Gives the name of the main window command that opens the list of this kind; open() passes it to
// runCommand. Prepayments have no case of their own and take the default branch.
const char *viewCommand(ListKind kind)
{
    switch (kind) {
    case ListKind::Charges:
        return "mnuFileChargeView";
    case ListKind::CreditNotes:
        return "mnuFileCreditView";
    case ListKind::Payments:
        return "mnuFilePaymentView";
    default:
        return "mnuFilePrepayView";
    }
}

// A workstation with the list company filled in and its defaults read.
struct ListWorkstation
{
    // The date boxes read the workstation's short dates: an English one, whatever the machine's.
    struct LocaleGuard
    {
        // Initialised before the constructor body runs, so it holds the default locale from before
        // the change, and the destructor puts that one back.
        QLocale was;
        LocaleGuard() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
        ~LocaleGuard() { QLocale::setDefault(was); }
    } locale;
    // Member order matters here: the locale is set before the fixture is built, and destruction
    // runs backwards, so the company goes before the fixture whose connection it was given, and
    // the locale is restored last.
    ScreenFixture f;
    std::unique_ptr<ListCompany> co;

    // Most tests run on SQLite alone; those that compare backends pass the name from their data
    // row.
    explicit ListWorkstation(const QString &backend = QStringLiteral("sqlite")) : f(backend) {}

    // Must succeed before open() or document() is used, because co stays null until the fixture
    // has reported no problem. The steps are ordered: main window, company, then the defaults,
    // which are read only once the company's data is in place. A false result should end the test.
    bool ready()
    {
        if (!f.problem().isEmpty())
            return false;
        f.mainWindow();
        co = std::make_unique<ListCompany>(f.connection());
        if (!co->fill())
            return false;
        Get_Defaults();
        return true;
    }

    // Runs the menu command and takes whichever window is active afterwards, relying on a new list
    // becoming the active one. The result is null when no window is active or the active one is
    // not a list, so callers check it before use.
    frmShow *open(ListKind kind)
    {
        f.mainWindow().runCommand(QLatin1String(viewCommand(kind)));
        QMdiSubWindow *sub = f.mainWindow().mdiArea()->activeSubWindow();
        return sub ? qobject_cast<frmShow *>(sub->widget()) : nullptr;
    }

    // One document of the list's kind for T1, dated.
    int document(ListKind kind, const QString &number, const QDate &date)
    {
        // The amount is 25 for each kind, and the type is fixed: maintenance for a charge, cheque
        // for a payment or prepayment. Tests that need another tenancy, type or state call the
        // company's methods directly. The returned id is what the tests later compare with
        // recordId(), a printed id or an opened document.
        switch (kind) {
        case ListKind::Charges:
            return co->charge(co->t1, number, date, "25", co->maintenance);
        case ListKind::CreditNotes:
            return co->creditNote(co->t1, number, date, "25");
        case ListKind::Payments:
            return co->payment(co->t1, number, date, "25", co->cheque);
        default:
            return co->prepayment(co->t1, number, date, "25", co->cheque);
        }
    }
};

// Finds a widget by object name at any depth below the screen. It returns null when the name or
// the type does not match, and the callers use the result unchecked, so both must agree with the
// screen's own widgets.
template <class T = QWidget>
T *child(QWidget *screen, const char *name)
{
    return screen->findChild<T *>(QLatin1String(name));
}

QPushButton *button(QWidget *screen, const char *name)
{
    return child<QPushButton>(screen, name);
}

// Formats a date by the company's setting. It serves both for text typed into a period box and for
// text expected in a grid cell, so the two follow the same format.
QString shown(const QDate &date)
{
    return Display_Date(QVariant(date), companyDateFormat());
}

// Types into a date box as a user does, replacing what it held.
void type(QWidget *screen, const char *box, const QString &text)
{
    auto *line = child<QLineEdit>(screen, box);
    line->setFocus();
    line->selectAll();
    // Clearing is a step of its own, so that an empty text leaves the box empty; the cases without
    // a date depend on it. Typing does not leave the box, which is why callers go on to call
    // eqeDate_Validate themselves.
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
}

// Clicks a grid row (counted with the header as row 0) with the mouse, as a user does.
void clickGridRow(QTableView *grid, int gridRow, bool twice = false)
{
    // The model has no header row, so grid row 2 is model row 1. The rectangle is in viewport
    // coordinates, hence the click goes to the viewport and not to the grid.
    const QRect cell = grid->visualRect(grid->model()->index(gridRow - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Selects a row without the mouse. The row has to be set first, because the click handler takes no
// row and works on the current one. Row 0, the header, and blank rows below the documents can be
// chosen too, which the tests use to check that no document is picked.
void clickRow(frmShow *screen, int gridRow)
{
    screen->setCurrentGridRow(gridRow);
    screen->flgShow_Click();
}

// Finds the first sub-window whose widget is of the wanted class. Null means that no such screen
// is open, which some tests expect as their result. With several of one class open it would return
// the one created first.
template <class Screen>
Screen *openScreen(ScreenFixture &f)
{
    for (QMdiSubWindow *sub : f.mainWindow().mdiArea()->subWindowList()) {
        if (auto *screen = qobject_cast<Screen *>(sub->widget()))
            return screen;
    }
    return nullptr;
}

// Shared data rows for tests that run in all four kinds. The kind travels as an int and each test
// casts it back to ListKind.
void addModes()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("charges") << int(ListKind::Charges);
    QTest::newRow("credit notes") << int(ListKind::CreditNotes);
    QTest::newRow("payments") << int(ListKind::Payments);
    QTest::newRow("prepayments") << int(ListKind::Prepayments);
}

}

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, if there is one, to get its rows. The workstation is a local variable of the test, so
// each row starts with a fresh fixture and company.
class TestTransactionList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty typeCaption or showAll means that the control must be hidden in that kind. Column
    // numbers start at 0: the charge list has 13 columns, 0 to 12, with Printed at 10.
    void eachModeSetsItsWindow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typeCaption");
        QTest::addColumn<QString>("showAll");
        QTest::addColumn<QString>("newTip");
        QTest::addColumn<QString>("printTip");
        QTest::addColumn<QString>("gridTip");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("printedColumn");
        QTest::newRow("charges") << int(ListKind::Charges) << "Tenant Charges" << "Charge Types" << "Show Paid Charges"
                                 << "Add a new Charge" << "Print a Charge report" << "" << 13 << 10;
        QTest::newRow("credit notes") << int(ListKind::CreditNotes) << "Tenant Credit Notes" << "" << "Show Applied Credit Notes."
                                      << "Add a New Credit Note" << "Print a Credit Note." << "" << 10 << 6;
        QTest::newRow("payments") << int(ListKind::Payments) << "Tenant Payments" << "Payment Types" << ""
                                  << "Add a New Payment" << "Print a Payment Receipt" << "Double-Click to view the Payment details."
                                  << 11 << 7;
        QTest::newRow("prepayments") << int(ListKind::Prepayments) << "Tenant Prepayments" << "Prepayment Types" << ""
                                     << "Add a New Prepayment" << "Print a Prepayment Receipt" << "" << 12 << 7;
    }
    void eachModeSetsItsWindow()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, typeCaption);
        QFETCH(QString, showAll);
        QFETCH(QString, newTip);
        QFETCH(QString, printTip);
        QFETCH(QString, gridTip);
        QFETCH(int, columns);
        QFETCH(int, printedColumn);
        ListWorkstation w;
        QVERIFY(w.ready());
        frmShow *screen = w.open(ListKind(kind));
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), caption);
        // isVisibleTo asks whether the widget would show if the screen did, so the answer depends
        // on the kind of list and not on whether the main window is on screen.
        QCOMPARE(child<QLabel>(screen, "lblType")->isVisibleTo(screen), !typeCaption.isEmpty());
        QCOMPARE(child<QComboBox>(screen, "cboType")->isVisibleTo(screen), !typeCaption.isEmpty());
        if (!typeCaption.isEmpty()) {
            QCOMPARE(child<QLabel>(screen, "lblType")->text(), typeCaption);
            auto *types = child<QComboBox>(screen, "cboType");
            QCOMPARE(types->itemText(0), QStringLiteral("All"));
            // The entry All at index 0 and two types from the company make 3, for charge types and
            // payment types alike.
            QCOMPARE(types->count(), 3);
            QCOMPARE(types->currentIndex(), 0);
        }
        QCOMPARE(child<QCheckBox>(screen, "chkShowAll")->isVisibleTo(screen), !showAll.isEmpty());
        if (!showAll.isEmpty()) {
            QCOMPARE(child<QCheckBox>(screen, "chkShowAll")->text(), showAll);
            QVERIFY(!child<QCheckBox>(screen, "chkShowAll")->isChecked());
        }
        QCOMPARE(button(screen, "qvbNew")->toolTip(), newTip);
        QCOMPARE(button(screen, "qvbPrint")->toolTip(), printTip);
        QCOMPARE(screen->grid()->toolTip(), gridTip);
        QCOMPARE(screen->grid()->model()->columnCount(), columns);
        QCOMPARE(screen->grid()->model()->headerData(printedColumn, Qt::Horizontal).toString(), QStringLiteral("Printed"));
        // No row has been chosen yet, so there is nothing to print.
        QVERIFY(!button(screen, "qvbPrint")->isEnabled());
        // The list setup has to name the same column as the table above, because
        // thePrintedMarkFollowsTheDatabase looks for the picture where the setup says it is.
        QCOMPARE(listSetup(ListKind(kind)).printedColumn, printedColumn);
    }

    // Picking the same command twice must give two separate lists, not bring the first to the
    // front; with the charge list that makes three. Each keeps its own mode.
    void everyPickOpensANewList()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        frmShow *first = w.open(ListKind::Payments);
        frmShow *second = w.open(ListKind::Payments);
        frmShow *charges = w.open(ListKind::Charges);
        QVERIFY(first && second && charges);
        QVERIFY(first != second);
        QCOMPARE(w.f.mainWindow().mdiArea()->findChildren<frmShow *>().size(), 3);
        QCOMPARE(first->mode(), ListKind::Payments);
        QCOMPARE(charges->mode(), ListKind::Charges);
    }

    void thePeriodStartsThirtyDaysBack()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        frmShow *screen = w.open(ListKind::Payments);
        QVERIFY(screen);
        // This default period decides what the other tests see on opening: a document dated 40
        // days back, 31 days back or 5 days ahead is not listed until the period is changed.
        QCOMPARE(child<EditBox>(screen, "eqeFrom")->date(), Today.addDays(-30));
        QCOMPARE(child<EditBox>(screen, "eqeTo")->date(), Today);
    }

    // A From later than To moves To to it when the box is left; a To earlier than From moves
    // From; the list is read again for the corrected period.
    void anEditedDateOutsideThePeriodMovesTheOther_data()
    {
        QTest::addColumn<bool>("fromBox");
        QTest::newRow("From after To") << true;
        QTest::newRow("To before From") << false;
    }
    void anEditedDateOutsideThePeriodMovesTheOther()
    {
        QFETCH(bool, fromBox);
        ListWorkstation w;
        QVERIFY(w.ready());
        // The payment lies just outside the opening period of 30 days back to today. A From of
        // today plus 5 passes To, so To follows to plus 5; a To of 40 days back precedes From, so
        // From follows to minus 40. Either way the period becomes the single day of the payment,
        // and the count goes from 0 to 1.
        const QDate when = fromBox ? Today.addDays(5) : Today.addDays(-40);
        w.document(ListKind::Payments, QStringLiteral("PAY-1"), when);
        frmShow *screen = w.open(ListKind::Payments);
        QVERIFY(screen);
        QCOMPARE(screen->recordCount(), 0);
        type(screen, fromBox ? "eqeFrom" : "eqeTo", shown(when));
        // Stands for leaving the box; the argument is true for From and false for To.
        screen->eqeDate_Validate(fromBox);
        QCOMPARE(child<EditBox>(screen, "eqeFrom")->date(), when);
        QCOMPARE(child<EditBox>(screen, "eqeTo")->date(), when);
        QCOMPARE(screen->recordCount(), 1);
    }

    void aPickedDateReloadsInEveryMode_data() { addModes(); }
    void aPickedDateReloadsInEveryMode()
    {
        QFETCH(int, kind);
        ListWorkstation w;
        QVERIFY(w.ready());
        w.document(ListKind(kind), QStringLiteral("D-1"), Today.addDays(-40));
        frmShow *screen = w.open(ListKind(kind));
        QVERIFY(screen);
        QCOMPARE(screen->recordCount(), 0);
        // True asks for the From box, so the month view opens on that box's date, 30 days back.
        screen->qvbDate_Click(true);
        auto *calendar = child<QCalendarWidget>(screen, "mvwCharge");
        QCOMPARE(calendar->selectedDate(), Today.addDays(-30));
        // Picking a day sets the box, closes the month view and reloads without a separate
        // validation. The period now starts 45 days back and takes in the document of 40 days
        // back.
        screen->mvwCharge_DateClick(Today.addDays(-45));
        QCOMPARE(screen->recordCount(), 1);
        QVERIFY(!calendar->isVisible());
        QCOMPARE(child<EditBox>(screen, "eqeFrom")->date(), Today.addDays(-45));
    }

    // F5 opens the month view; the letter "t" is ordinary input.
    void f5OpensTheCalendarAndTIsText()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        frmShow *screen = w.open(ListKind::Charges);
        QVERIFY(screen);
        auto *to = child<EditBox>(screen, "eqeTo");
        auto *calendar = child<QCalendarWidget>(screen, "mvwCharge");
        to->setFocus();
        // The box is emptied so that the letter is typed into a plain, empty field; it must not
        // open the month view.
        to->setText(QString());
        QTest::keyClick(to, Qt::Key_T);
        QVERIFY(!calendar->isVisible());
        to->setText(shown(Today.addDays(-3)));
        QTest::keyClick(to, Qt::Key_F5);
        // isVisible is true only when the parents are shown as well, so this check needs the main
        // window on screen, unlike the isVisibleTo checks of the window test.
        QVERIFY(calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), Today.addDays(-3));
        screen->mvwCharge_DateClick(Today);
        QVERIFY(!calendar->isVisible());
    }

    // A period box that holds no date shows the loader's box and keeps the list.
    void aPeriodThatIsNoDateShowsTheLoaderBox_data()
    {
        // Each list has its own loader, and the location column is the loader name that the
        // message must contain.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("location");
        QTest::newRow("charges, letters") << int(ListKind::Charges) << "abc" << "frmShow.Get_TenantCharges";
        QTest::newRow("charges, empty") << int(ListKind::Charges) << "" << "frmShow.Get_TenantCharges";
        // No reading of this text gives a date: February has no 31st day, and there is no 31st
        // month.
        QTest::newRow("credit notes, no such day") << int(ListKind::CreditNotes) << "31/02/2024" << "frmShow.Get_TenantCreditNotes";
        QTest::newRow("payments, letters") << int(ListKind::Payments) << "abc" << "frmShow.Get_TenantPayments";
        QTest::newRow("prepayments, empty") << int(ListKind::Prepayments) << "" << "frmShow.Get_TenantPrepayments";
    }
    void aPeriodThatIsNoDateShowsTheLoaderBox()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, location);
        ListWorkstation w;
        QVERIFY(w.ready());
        w.document(ListKind(kind), QStringLiteral("D-1"), Today);
        frmShow *screen = w.open(ListKind(kind));
        QVERIFY(screen);
        QCOMPARE(screen->recordCount(), 1);
        // Taken before the bad text is typed, so the check below shows that the grid was left as
        // it was and not emptied or refilled.
        const int rows = screen->gridRows();
        // Drops earlier messages, so the count of 1 below covers the validation alone.
        w.f.dialogs().clear();
        type(screen, "eqeFrom", text);
        screen->eqeDate_Validate(true);
        QCOMPARE(w.f.dialogs().count(), 1);
        QVERIFY2(w.f.dialogs().last().text.contains(location), qPrintable(w.f.dialogs().last().text));
        QCOMPARE(screen->recordCount(), 1);
        QCOMPARE(screen->gridRows(), rows);
        // A From that is no date must not move To, although a valid From later than To would.
        QCOMPARE(child<EditBox>(screen, "eqeTo")->date(), Today);
    }

    // 40 charges raise the grid to 44 rows with the last charge current; 10 later keep 44.
    void theChargeGridKeepsThreeBlankRowsAndNeverShrinks()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        frmShow *screen = w.open(ListKind::Charges);
        QVERIFY(screen);
        // An empty charge grid already has 35 rows, the header included. The size only rises from
        // there when the charges need more.
        QCOMPARE(screen->gridRows(), 35);
        // Ten charges are dated today and thirty yesterday, so that narrowing the period to today
        // later leaves exactly 10.
        for (int i = 0; i < 40; ++i)
            w.co->charge(w.co->t1, QStringLiteral("CH-%1").arg(i, 2, 10, QLatin1Char('0')), Today.addDays(i < 10 ? 0 : -1), "10",
                         w.co->maintenance);
        screen->reload();
        QCOMPARE(screen->recordCount(), 40);
        // 40 charges, the header and 3 blank rows make 44.
        QCOMPARE(screen->gridRows(), 44);
        QCOMPARE(screen->currentGridRow(), 40);
        // The reload puts the current row on the last charge, but that is not a choice by the
        // user, so Print stays disabled until a row is clicked.
        QVERIFY(!button(screen, "qvbPrint")->isEnabled());

        type(screen, "eqeFrom", shown(Today));
        screen->eqeDate_Validate(true);
        QCOMPARE(screen->recordCount(), 10);
        QCOMPARE(screen->gridRows(), 44);
        // Model row 10 is the first row after the ten charges. It held a charge before the reload,
        // so the text has to be cleared when the grid keeps its size.
        QVERIFY(gridText(*screen->grid(), 10, 0).isEmpty());
        // A blank row below the charges is no document.
        clickRow(screen, 20);
        QVERIFY(!button(screen, "qvbPrint")->isEnabled());
        // Grid row 10 is the last of the ten charges, the edge between documents and blank rows.
        clickRow(screen, 10);
        QVERIFY(button(screen, "qvbPrint")->isEnabled());
    }

    // The charge grid's cells: type text of active types only, outstanding after payments.
    void chargeRowsShowTypeAndWhatIsOutstanding()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        const int id = w.co->charge(w.co->t1, QStringLiteral("CH-1"), Today, "100", w.co->maintenance, false, false, Today.addDays(14));
        w.co->charge(w.co->t1, QStringLiteral("CH-2"), Today, "5", w.co->damage);
        const int pay = w.co->payment(w.co->t1, QStringLiteral("PAY-1"), Today, "40", w.co->cheque);
        // 40 of the charge of 100 is allocated, so column 6 still shows 100 and column 7 shows the
        // outstanding 60.
        QVERIFY(w.co->allocate(pay, 0, id, "40"));
        // Done after the charge was recorded and before the list is opened: the charge itself must
        // still be listed, only without its type text.
        QVERIFY(dbtest::exec(w.f.connection(), QStringLiteral("UPDATE [ChargeType] SET [Active] = 0 WHERE [ID] = ?;"), {w.co->damage}));
        frmShow *screen = w.open(ListKind::Charges);
        QVERIFY(screen);
        QTableView *grid = screen->grid();
        QCOMPARE(screen->recordCount(), 2);
        QCOMPARE(gridText(*grid, 0, 0), QStringLiteral("T1"));
        QCOMPARE(gridText(*grid, 0, 1), QStringLiteral("Ada Okafor"));
        QCOMPARE(gridText(*grid, 0, 4), QStringLiteral("MAINT"));
        // The expected text is made by Currency as well, so the test does not spell out a currency
        // layout of its own.
        QCOMPARE(gridText(*grid, 0, 6), Currency::fromPlainString(QStringLiteral("100"))->toCurrencyString());
        QCOMPARE(gridText(*grid, 0, 7), Currency::fromPlainString(QStringLiteral("60"))->toCurrencyString());
        QCOMPARE(gridText(*grid, 0, 9), shown(Today.addDays(14)));
        QCOMPARE(gridText(*grid, 0, 12), QStringLiteral("Maple Court P1 - 101"));
        QVERIFY(!gridPictureSet(*grid, 0, 5));
        // A type made inactive shows no text.
        QVERIFY(gridText(*grid, 1, 4).isEmpty());
    }

    // Regression: an empty charge result left the old charges behind the blank rows, so a click
    // there printed or preset a charge no longer listed.
    void anEmptyChargeResultLeavesNoPhantomCharge()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        w.document(ListKind::Charges, QStringLiteral("CH-1"), Today);
        frmShow *screen = w.open(ListKind::Charges);
        QVERIFY(screen);
        QCOMPARE(screen->recordCount(), 1);
        // To moves to yesterday while From stays 30 days back, so the charge dated today drops out
        // and the result is empty.
        type(screen, "eqeTo", shown(Today.addDays(-1)));
        screen->eqeDate_Validate(false);
        QCOMPARE(screen->recordCount(), 0);
        // The grid keeps its blank rows, so there is still a row 1 to click although no charge
        // stands behind it.
        QCOMPARE(screen->gridRows(), 35);
        QVERIFY(gridText(*screen->grid(), 0, 0).isEmpty());
        clickRow(screen, 1);
        QVERIFY(!button(screen, "qvbPrint")->isEnabled());
        screen->qvbNew_Click();
        frmCharge *entry = openScreen<frmCharge>(w.f);
        QVERIFY(entry);
        // 0 means that no tenancy was handed over.
        QCOMPARE(entry->charge().tenantId, 0);
    }

    void creditNoteAndPaymentGridsHoldExactlyTheirRows_data()
    {
        // Charges are left out because their grid keeps blank rows, which
        // theChargeGridKeepsThreeBlankRowsAndNeverShrinks covers.
        QTest::addColumn<int>("kind");
        QTest::newRow("credit notes") << int(ListKind::CreditNotes);
        QTest::newRow("payments") << int(ListKind::Payments);
        QTest::newRow("prepayments") << int(ListKind::Prepayments);
    }
    void creditNoteAndPaymentGridsHoldExactlyTheirRows()
    {
        QFETCH(int, kind);
        ListWorkstation w;
        QVERIFY(w.ready());
        for (int i = 0; i < 3; ++i)
            w.document(ListKind(kind), QStringLiteral("D-%1").arg(i), Today.addDays(-i));
        frmShow *screen = w.open(ListKind(kind));
        QVERIFY(screen);
        // Three documents and the header, without blank rows.
        QCOMPARE(screen->gridRows(), 4);
        // These lists open with the header as current row, so no document is chosen, whereas the
        // charge list stands on its last charge after a load.
        QCOMPARE(screen->currentGridRow(), 0);
        // A period without documents: the header row alone, nothing to print or edit.
        type(screen, "eqeFrom", shown(Today.addDays(1)));
        // From is now tomorrow and later than To, so To follows and the period is tomorrow alone,
        // for which nothing was recorded.
        screen->eqeDate_Validate(true);
        QCOMPARE(screen->gridRows(), 1);
        // The format text separates its columns with bars, so n bars make n + 1 columns; the
        // credit note list with its 10 columns has 9. The columns must survive an empty result.
        QCOMPARE(screen->grid()->model()->columnCount(), listSetup(ListKind(kind)).format.count(QLatin1Char('|')) + 1);
        QVERIFY(!button(screen, "qvbPrint")->isEnabled());
        QVERIFY(!button(screen, "qvbEdit")->isEnabled());
        // Row 1 no longer exists here; choosing it must leave Print disabled.
        clickRow(screen, 1);
        QVERIFY(!button(screen, "qvbPrint")->isEnabled());
    }

    void paymentRowsShowTheirColumns()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        // The last argument records the prepayment as complete, which column 8 has to show as a
        // picture.
        w.co->prepayment(w.co->t2, QStringLiteral("PRE-1"), Today, "300", w.co->cash, true);
        frmShow *screen = w.open(ListKind::Prepayments);
        QVERIFY(screen);
        QTableView *grid = screen->grid();
        QCOMPARE(gridText(*grid, 0, 1), QStringLiteral("Kwame Boateng"));
        QCOMPARE(gridText(*grid, 0, 3), QStringLiteral("PRE-1"));
        QCOMPARE(gridText(*grid, 0, 4), QStringLiteral("CASH"));
        QCOMPARE(gridText(*grid, 0, 5), shown(Today));
        // The role holds a combination of alignment flags, so only the flag for right alignment is
        // tested.
        QVERIFY(Qt::Alignment(grid->model()->index(0, 6).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        // Column 7 is the Printed column of this list, and the prepayment has not been printed.
        QVERIFY(!gridPictureSet(*grid, 0, 7));
        QVERIFY(gridPictureSet(*grid, 0, 8));
        QCOMPARE(grid->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Complete"));
        QCOMPARE(gridText(*grid, 0, 11), QStringLiteral("Maple Court P2 - 102"));
    }

    void theTypeFilterReloads()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        w.co->payment(w.co->t1, QStringLiteral("PAY-1"), Today, "10", w.co->cheque);
        w.co->payment(w.co->t1, QStringLiteral("PAY-2"), Today, "10", w.co->cash);
        frmShow *screen = w.open(ListKind::Payments);
        QVERIFY(screen);
        QCOMPARE(screen->recordCount(), 2);
        auto *types = child<QComboBox>(screen, "cboType");
        // The entries carry the type's id as their data, so the type is found by id and not by its
        // text. Changing the index is enough to reload the list; no handler is called here.
        types->setCurrentIndex(types->findData(w.co->cash));
        QCOMPARE(screen->recordCount(), 1);
        QCOMPARE(screen->payments()[0].PaymentNum, QStringLiteral("PAY-2"));
        // Index 0 is All, which lifts the filter again.
        types->setCurrentIndex(0);
        QCOMPARE(screen->recordCount(), 2);
    }

    void theShowAllBoxReloads_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("paid charges") << int(ListKind::Charges);
        QTest::newRow("applied credit notes") << int(ListKind::CreditNotes);
    }
    void theShowAllBoxReloads()
    {
        QFETCH(int, kind);
        ListWorkstation w;
        QVERIFY(w.ready());
        // The closing true records the charge as paid, or the credit note as applied. Such
        // documents are left out on opening, hence the count of 0 before the box is ticked.
        if (ListKind(kind) == ListKind::Charges)
            w.co->charge(w.co->t1, QStringLiteral("CH-1"), Today, "10", w.co->maintenance, true);
        else
            w.co->creditNote(w.co->t1, QStringLiteral("CN-1"), Today, "10", true);
        frmShow *screen = w.open(ListKind(kind));
        QVERIFY(screen);
        QCOMPARE(screen->recordCount(), 0);
        child<QCheckBox>(screen, "chkShowAll")->click();
        QCOMPARE(screen->recordCount(), 1);
    }

    // The code an entry screen leaves is handled at the next activation, once.
    void aSavedDocumentRefreshesTheListOnce_data()
    {
        QTest::addColumn<int>("kind");
        // The code differs by list: 10 for charges and credit notes, 7 for payments and
        // prepayments.
        QTest::addColumn<int>("code");
        QTest::newRow("charges") << int(ListKind::Charges) << 10;
        QTest::newRow("credit notes") << int(ListKind::CreditNotes) << 10;
        QTest::newRow("payments") << int(ListKind::Payments) << 7;
        QTest::newRow("prepayments") << int(ListKind::Prepayments) << 7;
    }
    void aSavedDocumentRefreshesTheListOnce()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        ListWorkstation w;
        QVERIFY(w.ready());
        frmShow *screen = w.open(ListKind(kind));
        QVERIFY(screen);
        // To is set two days back, so the document recorded next, dated today, lies outside the
        // period and a plain reload would not find it.
        type(screen, "eqeTo", shown(Today.addDays(-2)));
        screen->eqeDate_Validate(false);
        w.document(ListKind(kind), QStringLiteral("D-1"), Today);
        // No code has been left yet, so this activation must not refresh anything.
        screen->Form_Activate();
        QCOMPARE(screen->recordCount(), 0);

        // Plays the part of an entry screen that has saved a document and leaves its code on the
        // list.
        screen->setProperty("m_enmFromForm", code);
        screen->Form_Activate();
        QCOMPARE(screen->recordCount(), 1);
        // The refresh also moves To forward to today; otherwise the new document would stay
        // outside the period.
        QCOMPARE(child<EditBox>(screen, "eqeTo")->date(), Today);
        // Setting the code back to 0 is what makes the refresh happen once. The row selection is
        // dropped as well, so Print is disabled.
        QCOMPARE(screen->m_enmFromForm, 0);
        QCOMPARE(screen->currentGridRow(), 0);
        QVERIFY(!button(screen, "qvbPrint")->isEnabled());

        // Handled: the next activation reads nothing again.
        w.document(ListKind(kind), QStringLiteral("D-2"), Today);
        screen->Form_Activate();
        // D-2 is dated today and lies within the period, so a count still at 1 shows that the list
        // was not read again.
        QCOMPARE(screen->recordCount(), 1);
    }

    // New hands the selected row's tenancy and the list itself to the entry screen.
    void newPresetsTheSelectedTenancy_data() { addModes(); }
    void newPresetsTheSelectedTenancy()
    {
        QFETCH(int, kind);
        ListWorkstation w;
        QVERIFY(w.ready());
        const ListKind k = ListKind(kind);
        // The row belongs to T2, so the tenant and unit expected below can only be met by taking
        // them from the selected document's tenancy.
        if (k == ListKind::Charges)
            w.co->charge(w.co->t2, QStringLiteral("CH-1"), Today, "10", w.co->maintenance);
        else if (k == ListKind::CreditNotes)
            w.co->creditNote(w.co->t2, QStringLiteral("CN-1"), Today, "10");
        else if (k == ListKind::Payments)
            w.co->payment(w.co->t2, QStringLiteral("PAY-1"), Today, "10", w.co->cheque);
        else
            w.co->prepayment(w.co->t2, QStringLiteral("PRE-1"), Today, "10", w.co->cheque);
        frmShow *screen = w.open(k);
        QVERIFY(screen);
        clickRow(screen, 1);
        screen->qvbNew_Click();
        // Charges and credit notes share one entry screen, told apart by kind(), while payments
        // and prepayments share another, told apart by mode().
        if (k == ListKind::Charges || k == ListKind::CreditNotes) {
            frmCharge *entry = openScreen<frmCharge>(w.f);
            QVERIFY(entry);
            QCOMPARE(entry->kind(), k == ListKind::Charges ? ChargeKind::Charge : ChargeKind::CreditNote);
            QCOMPARE(entry->callerCode(), int(CallerTransactions));
            QCOMPARE(entry->charge().tenantId, w.co->t2.tenantId);
            QCOMPARE(entry->charge().unitId, w.co->t2.unitId);
        } else {
            frmPayment *entry = openScreen<frmPayment>(w.f);
            QVERIFY(entry);
            QCOMPARE(entry->mode(), k == ListKind::Payments ? frmPayment::PaymentMode : frmPayment::PrepaymentMode);
            QCOMPARE(entry->payment().tenantId, w.co->t2.tenantId);
            QCOMPARE(entry->payment().unitId, w.co->t2.unitId);
        }
    }

    // A payment's double-click opens its details, told that this list opened them.
    void aPaymentDoubleClickedOpensItsDetails()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        w.co->payment(w.co->t1, QStringLiteral("PAY-1"), Today, "10", w.co->cheque);
        const int second = w.co->payment(w.co->t2, QStringLiteral("PAY-2"), Today, "20", w.co->cheque);
        frmShow *screen = w.open(ListKind::Payments);
        QVERIFY(screen);
        // Only sets the current row; the double-click handler works on that row without a click
        // before it. Row 2 is the second payment, so its id is expected.
        screen->setCurrentGridRow(2);
        screen->flgShow_DblClick();
        auto *details = openScreen<frmDocument>(w.f);
        QVERIFY(details);
        QCOMPARE(details->document().kind, DocumentKind::Payment);
        QCOMPARE(details->document().id, second);
        QCOMPARE(details->callerCode(), int(CallerTransactions));
    }

    // The Insert key released in the grid acts as New; with no row selected no tenant is preset.
    void insertInTheGridActsAsNew()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        frmShow *screen = w.open(ListKind::Payments);
        QVERIFY(screen);
        // The list acts when the key is released, so a release alone is sent. The list is empty,
        // so there is no tenancy to pass on.
        QTest::keyRelease(screen->grid(), Qt::Key_Insert);
        frmPayment *entry = openScreen<frmPayment>(w.f);
        QVERIFY(entry);
        QCOMPARE(entry->payment().tenantId, 0);
    }

    // The printed picture only once the database says the document is printed.
    void thePrintedMarkFollowsTheDatabase_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("printerMarks");
        QTest::newRow("charge printed") << int(ListKind::Charges) << true;
        QTest::newRow("charge not printed") << int(ListKind::Charges) << false;
        QTest::newRow("credit note printed") << int(ListKind::CreditNotes) << true;
        QTest::newRow("payment printed") << int(ListKind::Payments) << true;
        QTest::newRow("payment not printed") << int(ListKind::Payments) << false;
        QTest::newRow("prepayment printed") << int(ListKind::Prepayments) << true;
    }
    void thePrintedMarkFollowsTheDatabase()
    {
        QFETCH(int, kind);
        QFETCH(bool, printerMarks);
        ListWorkstation w;
        QVERIFY(w.ready());
        const ListSetup &setup = listSetup(ListKind(kind));
        // Documents are listed from the oldest date on, so D-0 of yesterday is grid row 1 and D-1
        // is row 2, the one to be printed.
        w.document(ListKind(kind), QStringLiteral("D-0"), Today.addDays(-1));
        const int id = w.document(ListKind(kind), QStringLiteral("D-1"), Today);
        frmShow *screen = w.open(ListKind(kind));
        QVERIFY(screen);
        QList<QPair<qint32, int>> printed;
        data::Connection &conn = w.f.connection();
        // Replaces the printing step: it notes the document and report kind it was asked for and,
        // when the row says so, sets the Printed flag as a finished print would. It holds local
        // variables by reference, so it may be called only while this test is running.
        screen->printDocument = [&printed, &conn, &setup, printerMarks](qint32 documentId, int reportKind) {
            printed << qMakePair(documentId, reportKind);
            if (printerMarks)
                dbtest::exec(conn, QStringLiteral("UPDATE [%1] SET [Printed] = 1 WHERE [ID] = ?;").arg(setup.printedTable),
                             {documentId});
        };
        clickRow(screen, 2);
        QVERIFY(button(screen, "qvbPrint")->isEnabled());
        screen->qvbPrint_Click();
        QCOMPARE(printed, (QList<QPair<qint32, int>>{{id, setup.printKind}}));
        // With printerMarks false the print was requested but the flag stayed unset, so no picture
        // may appear. The list has to go by the database and not by the click.
        QCOMPARE(gridPictureSet(*screen->grid(), 1, setup.printedColumn), printerMarks);
        // The other document was not printed, so its row must stay without the picture.
        QVERIFY(!gridPictureSet(*screen->grid(), 0, setup.printedColumn));
    }

    // Edit is shown to administrators in the payment lists, enabled on what may still change.
    void editIsForAdministratorsOnDocumentsStillOpen_data()
    {
        QTest::addColumn<int>("kind");
        // As the row names say, 0 is an administrator, 1 a power user and 2 a standard user.
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("shown");
        QTest::newRow("payments, administrator") << int(ListKind::Payments) << 0 << true;
        QTest::newRow("payments, power user") << int(ListKind::Payments) << 1 << false;
        QTest::newRow("prepayments, administrator") << int(ListKind::Prepayments) << 0 << true;
        QTest::newRow("prepayments, standard user") << int(ListKind::Prepayments) << 2 << false;
        QTest::newRow("charges, administrator") << int(ListKind::Charges) << 0 << false;
        QTest::newRow("credit notes, administrator") << int(ListKind::CreditNotes) << 0 << false;
    }
    void editIsForAdministratorsOnDocumentsStillOpen()
    {
        QFETCH(int, kind);
        QFETCH(int, level);
        // Within this test the name means the expected visibility and hides the helper function
        // shown().
        QFETCH(bool, shown);
        ListWorkstation w;
        QVERIFY(w.ready());
        // Set after ready() and before open(), so the list is built for this user level.
        g_intUserLevel = level;
        const ListKind k = ListKind(kind);
        if (k == ListKind::Payments) {
            // The first payment, dated yesterday and recorded with the extra argument, becomes row
            // 1, where Edit must stay disabled. The second, dated today, becomes row 2 and may
            // still be changed. The prepayments below follow the same order, with the completed
            // one first.
            w.co->payment(w.co->t1, QStringLiteral("PAY-1"), Today.addDays(-1), "10", w.co->cheque, 4);
            w.co->payment(w.co->t1, QStringLiteral("PAY-2"), Today, "10", w.co->cheque);
        } else if (k == ListKind::Prepayments) {
            w.co->prepayment(w.co->t1, QStringLiteral("PRE-1"), Today.addDays(-1), "10", w.co->cheque, true);
            w.co->prepayment(w.co->t1, QStringLiteral("PRE-2"), Today, "10", w.co->cheque);
        }
        frmShow *screen = w.open(k);
        QVERIFY(screen);
        QPushButton *edit = button(screen, "qvbEdit");
        QCOMPARE(edit->isVisibleTo(screen), shown);
        QVERIFY(!edit->isEnabled());
        // Where Edit is hidden there is nothing to enable. The charge and credit note rows end
        // here too, which is why no documents are recorded for them.
        if (!shown)
            return;
        clickRow(screen, 1);
        QVERIFY(!edit->isEnabled());
        clickRow(screen, 2);
        QVERIFY(edit->isEnabled());
        // Choosing the header takes the selection away, and Edit must not stay enabled from the
        // row before.
        clickRow(screen, 0);
        QVERIFY(!edit->isEnabled());
    }

    // Edit opens the chosen payment or prepayment in its details screen with its change
    // begun; on a document that may no longer change it stays disabled and opens nothing.
    void editOpensTheDocumentToChange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("payments") << int(ListKind::Payments);
        QTest::newRow("prepayments") << int(ListKind::Prepayments);
    }
    void editOpensTheDocumentToChange()
    {
        QFETCH(int, kind);
        ListWorkstation w;
        QVERIFY(w.ready());
        g_intUserLevel = 0;
        const ListKind k = ListKind(kind);
        const DocumentKind documentKind = k == ListKind::Payments ? DocumentKind::Payment : DocumentKind::Prepayment;
        int open = 0;
        if (k == ListKind::Payments) {
            w.co->payment(w.co->t1, QStringLiteral("PAY-1"), Today.addDays(-1), "10", w.co->cheque, 4);
            open = w.co->payment(w.co->t2, QStringLiteral("PAY-2"), Today, "20", w.co->cheque);
        } else {
            w.co->prepayment(w.co->t1, QStringLiteral("PRE-1"), Today.addDays(-1), "10", w.co->cheque, true);
            open = w.co->prepayment(w.co->t2, QStringLiteral("PRE-2"), Today, "20", w.co->cheque);
        }
        frmShow *screen = w.open(k);
        QVERIFY(screen);
        QPushButton *edit = button(screen, "qvbEdit");
        // Uses the mouse on the grid and on the button, so the path runs through the widgets' own
        // signals instead of direct calls to the handlers.
        clickGridRow(screen->grid(), 1);
        QVERIFY(!edit->isEnabled());
        // Qt does not pass mouse clicks on to a disabled button, so no details screen may open.
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(!openScreen<frmDocument>(w.f));

        clickGridRow(screen->grid(), 2);
        QVERIFY(edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        auto *details = openScreen<frmDocument>(w.f);
        QVERIFY(details);
        QCOMPARE(details->document().kind, documentKind);
        QCOMPARE(details->document().id, open);
        QCOMPARE(details->callerCode(), int(CallerTransactions));
        // The details screen must arrive with its change already begun; opening it by double-click
        // is a separate path with no such check.
        QVERIFY(details->isEditing());
    }

    // A double-click with the mouse opens a payment's details; in the prepayment list it opens
    // nothing (Edit opens a prepayment).
    void aDoubleClickOpensOnlyAPayment_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("payments") << int(ListKind::Payments) << true;
        QTest::newRow("prepayments") << int(ListKind::Prepayments) << false;
    }
    void aDoubleClickOpensOnlyAPayment()
    {
        QFETCH(int, kind);
        QFETCH(bool, opens);
        ListWorkstation w;
        QVERIFY(w.ready());
        const int id = w.document(ListKind(kind), QStringLiteral("D-1"), Today);
        frmShow *screen = w.open(ListKind(kind));
        QVERIFY(screen);
        clickGridRow(screen->grid(), 1, true);
        auto *details = openScreen<frmDocument>(w.f);
        // In the prepayment list the expected result is that no details screen is found, so the
        // pointer is compared with the row's flag before it is used.
        QCOMPARE(details != nullptr, opens);
        if (opens)
            QCOMPARE(details->document().id, id);
    }

    // A long list shows its first screenful at once and the rest from the event loop: a row
    // chosen meanwhile stays chosen and prints its own document, and the list ends whole.
    void aLongListShowsItsFirstRowsThenTheRest_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        // Payments and credit notes run on each backend the test database offers; charges and
        // prepayments run on SQLite only.
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" payments"))) << backend << int(ListKind::Payments);
            QTest::newRow(qPrintable(backend + QStringLiteral(" credit notes"))) << backend << int(ListKind::CreditNotes);
        }
        QTest::newRow("sqlite charges") << QStringLiteral("sqlite") << int(ListKind::Charges);
        QTest::newRow("sqlite prepayments") << QStringLiteral("sqlite") << int(ListKind::Prepayments);
    }
    void aLongListShowsItsFirstRowsThenTheRest()
    {
        QFETCH(QString, backend);
        QFETCH(int, kind);
        const ListKind k = ListKind(kind);
        ListWorkstation w(backend);
        QVERIFY2(w.ready(), qPrintable(w.f.problem()));
        // 25 documents more than the first batch, so a rest is left to arrive later.
        const int total = ListFirstRows + 25;
        QVector<int> ids;
        {
            // All documents go in with one commit, which has to come before the list is opened.
            data::Transaction guard(w.f.connection());
            // The date moves on one day after every 20 documents: 0 to 19 are dated 20 days back,
            // 20 to 39 are 19 days back. Date order and the order of recording therefore agree,
            // and ids can be compared row by row. Document 420 would fall on tomorrow and outside
            // the period, so the total must not exceed 420.
            for (int i = 0; i < total; ++i)
                ids << w.document(k, QStringLiteral("D-%1").arg(i, 3, 10, QLatin1Char('0')), Today.addDays(-20 + i / 20));
            QVERIFY(guard.commit());
        }
        frmShow *screen = w.open(k);
        QVERIFY(screen);
        // The event loop has not run since the list was opened, so only the first batch may be
        // there. The checks up to the first print depend on this.
        QVERIFY(screen->isFilling());
        QCOMPARE(screen->recordCount(), ListFirstRows);
        // At least, not exactly, because the charge grid may have blank rows beyond its documents.
        QVERIFY(gridRowCount(*screen->grid()) >= ListFirstRows);
        // recordId counts grid rows from 1, while gridText in the next check counts from 0, so its
        // row 2 is the third document, D-002.
        QCOMPARE(screen->recordId(1), ids.first());
        QCOMPARE(gridText(*screen->grid(), 2, 3), QStringLiteral("D-002"));

        QList<qint32> printed;
        screen->printDocument = [&](qint32 documentId, int) { printed << documentId; };
        // Grid row 3 stands for ids.at(2). Choosing and printing it has to work while the list is
        // still filling.
        clickRow(screen, 3);
        QVERIFY(button(screen, "qvbPrint")->isEnabled());
        screen->qvbPrint_Click();
        QCOMPARE(printed, (QList<qint32>{ids.at(2)}));

        // Runs the event loop until the rest has arrived, or fails when the time allowed is over.
        QTRY_VERIFY(!screen->isFilling());
        QCOMPARE(screen->recordCount(), total);
        // Compares each row, so a document lost, doubled or out of order where the two parts meet
        // is found.
        for (int row = 1; row <= total; ++row)
            QCOMPARE(screen->recordId(row), ids.at(row - 1));
        QCOMPARE(gridText(*screen->grid(), total - 1, 3), QStringLiteral("D-%1").arg(total - 1, 3, 10, QLatin1Char('0')));
        // The arriving rest must not move the selection, and Print stays enabled for the row
        // chosen before.
        QCOMPARE(screen->currentGridRow(), 3);
        QVERIFY(button(screen, "qvbPrint")->isEnabled());
        // The last row came with the rest; printing it shows that rows added later lead to their
        // own documents too.
        clickRow(screen, total);
        screen->qvbPrint_Click();
        QCOMPARE(printed, (QList<qint32>{ids.at(2), ids.last()}));
    }

    // A list reloaded before its rest arrived shows only what the new period holds.
    void aReloadDropsTheRestOfTheLastList()
    {
        ListWorkstation w;
        QVERIFY(w.ready());
        {
            data::Transaction guard(w.f.connection());
            // More documents than the first batch holds, all dated 10 days back, so the list is
            // still filling when the period changes.
            for (int i = 0; i < ListFirstRows + 5; ++i)
                w.co->payment(w.co->t1, QStringLiteral("OLD-%1").arg(i), Today.addDays(-10), "10", w.co->cheque);
            QVERIFY(guard.commit());
        }
        w.co->payment(w.co->t1, QStringLiteral("NEW-1"), Today, "10", w.co->cheque);
        frmShow *screen = w.open(ListKind::Payments);
        QVERIFY(screen);
        QVERIFY(screen->isFilling());
        type(screen, "eqeFrom", shown(Today));
        screen->eqeDate_Validate(true);
        // The new period holds a single payment, so the list is complete at once and the earlier
        // filling has ended.
        QVERIFY(!screen->isFilling());
        // Lets the event loop run, so that a step still queued for the earlier list would have its
        // chance to add rows before the counts are checked.
        QTest::qWait(50);
        QCOMPARE(screen->recordCount(), 1);
        QCOMPARE(screen->payments()[0].PaymentNum, QStringLiteral("NEW-1"));
        QCOMPARE(gridRowCount(*screen->grid()), 1);
    }

    // The lists read the same on the multi-user server.
    void aPaymentListReadsOnEveryBackend_data() { TestDatabase::addBackendData(); }
    void aPaymentListReadsOnEveryBackend()
    {
        QFETCH(QString, backend);
        ListWorkstation w(backend);
        QVERIFY2(w.ready(), qPrintable(w.f.problem()));
        // Recorded newest first, so the expected order, PAY-0 before PAY-1, can only come from
        // sorting and not from the order of recording. PAY-0 lies exactly 30 days back and is
        // listed, so the first day belongs to the period; PAY-9, one day earlier, is not.
        w.co->payment(w.co->t1, QStringLiteral("PAY-1"), Today, "10", w.co->cheque);
        w.co->payment(w.co->t1, QStringLiteral("PAY-0"), Today.addDays(-30), "10", w.co->cash);
        w.co->payment(w.co->t1, QStringLiteral("PAY-9"), Today.addDays(-31), "10", w.co->cash);
        frmShow *screen = w.open(ListKind::Payments);
        QVERIFY(screen);
        QCOMPARE(screen->recordCount(), 2);
        QCOMPARE(screen->payments()[0].PaymentNum, QStringLiteral("PAY-0"));
        QCOMPARE(gridText(*screen->grid(), 1, 3), QStringLiteral("PAY-1"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code moc generates for it has to be included
// after the class, as the last line does.
TENMORA_TEST(TestTransactionList)
#include "tst_TransactionList.moc"
