/*
 * Drives the charge form through its real window and a test database, for the three kinds of
 * document it edits: charge, rent and credit note. A test builds a ScreenFixture, lets
 * ChargeCompany fill the database when tenancies are needed, opens the form by menu, preset or
 * another screen, and then types into its boxes or calls its handlers. Results are read from the
 * form's document, its widgets, the scripted dialogs and the table rows. The order matters: the
 * company is filled before the form opens, answers to a question are queued before the step that
 * asks it, and the dialog log is cleared before a later message is checked alone.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/ScreenFont.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "common/AmountEntry.h"
#include "common/DisplayHelpers.h"
#include "platform/ui/EditBox.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmRent.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/session/modDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace documents;

namespace {

// Read once when the program starts, so the dates put in and the dates expected are counted from
// the same day.
const QDate Today = QDate::currentDate();

// A company with one tenancy (T1, rent 600), a charge type and charges due in 14 days;
// charge and credit-note numbers typed or automatic as asked.
struct ChargeCompany
{
    // Held by reference, so the fixture must outlive the company; the tests declare the fixture
    // first.
    ScreenFixture &f;
    RentRunCompany co;
    RentRunCompany::Tenancy t1;
    // Row ID of the MAINT charge type, which chooseType() looks for in the list. It is 0 until
    // fill() has run, and fill() takes 0 afterwards as a failure.
    int maintenance = 0;

    explicit ChargeCompany(ScreenFixture &fixture) : f(fixture), co(fixture.connection()) {}

    // Prepares the rows before a form is opened. False means that a row or a setting could not be
    // written, and the tests stop there, since later checks would fail for the wrong reason. With
    // the default arguments both kinds of number have to be typed, so a test that saves must type
    // one or ask for automatic numbers.
    bool fill(bool autoCharge = false, bool autoCredit = false)
    {
        f.mainWindow();
        if (!co.fill())
            return false;
        maintenance = dbtest::optionRow(f.connection(), QStringLiteral("ChargeType"), QStringLiteral("MAINT"),
                                        QStringLiteral("Maintenance"));
        t1 = co.tenancy(QStringLiteral("T1"), co.raw("600"), QDate(2020, 1, 1));
        // The 14 days are what the tests expect between today and a new charge's due date, and
        // format 11 is the one shown() uses. Change either here and the expected values must
        // follow. The && skips the second update when the first one fails.
        const bool ok = dbtest::exec(f.connection(), QStringLiteral("UPDATE [Defaults] SET [C_ChargeDays] = 14, [G_DateFormat] = 11;"))
            && dbtest::exec(f.connection(), QStringLiteral("UPDATE [AutoNumber] SET [ANCharge] = ?, [ANCredit] = ?;"),
                            {autoCharge ? 1 : 0, autoCredit ? 1 : 0});
        // Comes after the updates, because settings loaded before them would still hold the old
        // day count, date format and numbering.
        Get_Defaults();
        // An ID of 0 stands for a row that was not made, so the IDs are tested along with the
        // updates.
        return ok && maintenance && t1.tenantId;
    }

    // Describes a document for tenancy T1. Month and year are left at the preset's own defaults,
    // so this suits charges and credit notes; a rent for a given month comes from aprilRent().
    // Without an opener the save has no object to tell.
    frmCharge::Preset preset(ChargeKind kind, int caller, QObject *opener = nullptr) const
    {
        frmCharge::Preset p;
        p.kind = kind;
        p.tenantId = t1.tenantId;
        p.unitId = t1.unitId;
        p.callerCode = caller;
        p.opener = opener;
        return p;
    }

    // The single rent of April of this year for a tenancy, opened from the rent run.
    static int thisYearIndex()
    {
        // Position of this year in the list of fiscal years, or -1 when the list does not have it.
        // Tests that depend on the position check for that first.
        return static_cast<int>(Load_FiscalYears(Today.year()).indexOf(QString::number(Today.year())));
    }
    // Static and given its tenancy, because the rent tests make their own tenancies with a chosen
    // move-in or schedule instead of using T1.
    static frmCharge::Preset aprilRent(const RentRunCompany::Tenancy &t, QObject *opener = nullptr)
    {
        frmCharge::Preset p;
        p.kind = ChargeKind::Rent;
        p.tenantId = t.tenantId;
        p.unitId = t.unitId;
        p.callerCode = CallerRentRun;
        p.opener = opener;
        // The month list counts from 0, so 3 is April, just as the current month is expected at
        // month() - 1.
        p.monthIndex = 3;
        p.yearIndex = thisYearIndex();
        return p;
    }

    int count(const char *table) { return co.count(QLatin1String(table)); }
};

// Looks through the MDI area for the first window that holds a charge form, and gives null when
// there is none. Needed after a menu command, which hands back no pointer, and to see whether a
// form is still open.
frmCharge *openScreen(ScreenFixture &f)
{
    for (QMdiSubWindow *sub : f.mainWindow().mdiArea()->subWindowList()) {
        if (auto *screen = qobject_cast<frmCharge *>(sub->widget()))
            return screen;
    }
    return nullptr;
}

// Searches the form and everything below it by object name and type. The result is null if either
// does not match, and callers use it at once, so the names here must stay equal to those on the
// form. The default type is enough for enabled and hidden checks.
template <class T = QWidget>
T *child(QWidget *screen, const char *name)
{
    return screen->findChild<T *>(QLatin1String(name));
}

// Types into a box as a user does, replacing what it held.
void type(QWidget *screen, const char *box, const QString &text)
{
    // The keys go straight to the box without moving the focus, so typing alone does not set off
    // what happens when a box is left. Tests that use this call the matching Leave handler
    // themselves. Delete comes first so that an empty text also clears the box.
    auto *line = child<QLineEdit>(screen, box);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
}

// An amount typed and the box left, as the change a save needs.
bool enterAmount(frmCharge *screen, const QString &amount)
{
    // The result is the Leave handler's own: true when the amount was taken, false when it was
    // refused with a message.
    type(screen, "eqeAmount", amount);
    return screen->eqeAmount_Leave();
}

// Finds the entry by the row ID kept as its data; an ID not in the list gives -1 and leaves
// nothing chosen. Setting the index in code is not a user's pick, so the click handler is called
// by hand for the form to take the type over.
void chooseType(frmCharge *screen, int id)
{
    auto *types = child<QComboBox>(screen, "cboType");
    types->setCurrentIndex(types->findData(id));
    screen->cboType_Click();
}

// Reads the label's "required" property rather than its colour. A label that was never marked has
// no such property, which reads as false.
bool isRed(QWidget *screen, const char *label)
{
    return child<QLabel>(screen, label)->property("required").toBool();
}

// Expected text of a date, in the format that fill() stores in the defaults. A test comparing with
// this needs those defaults in place.
QString shown(const QDate &date)
{
    return Display_Date(QVariant(date), 11);
}

}

// QTest runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test, and each row of it, builds its own fixture, so no test relies
// on rows or windows left by another.
class TestChargeScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every opener: the kind, the tenancy, and the caller code a save will answer to.
    void theOpenersSetKindTenancyAndCaller_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("tenancy");
        QTest::addColumn<int>("caller");
        // For the two menu rows the opener text is the command name itself, which the test passes
        // to runCommand(). The other rows use a word the test branches on.
        QTest::newRow("New Charge") << "mnuFileChargeNew" << int(ChargeKind::Charge) << "Charge" << false << 0;
        QTest::newRow("New Credit Note") << "mnufileCreditNew" << int(ChargeKind::CreditNote) << "Credit Note" << false << 0;
        QTest::newRow("rent run New") << "rent run" << int(ChargeKind::Rent) << "Rent" << false << 11;
        // The codes are written as numbers to pin the constants: a preset with CallerTenant must
        // arrive as 6 and one with CallerTransactions as 8, while the menu commands arrive as 0.
        QTest::newRow("tenant screen") << "tenant" << int(ChargeKind::Charge) << "Charge" << true << 6;
        QTest::newRow("transaction list") << "list" << int(ChargeKind::CreditNote) << "Credit Note" << true << 8;
    }
    void theOpenersSetKindTenancyAndCaller()
    {
        QFETCH(QString, opener);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(bool, tenancy);
        QFETCH(int, caller);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        // The rent run is opened for real and its New button handler used, so the preset under
        // test is the one that screen builds. For the tenant screen and the transaction list the
        // preset is built here and given to Show_ChargeScreen().
        if (opener == QLatin1String("rent run")) {
            f.mainWindow().runCommand(QStringLiteral("mnuFileRents"));
            auto *rents = f.mainWindow().mdiArea()->findChild<frmRent *>();
            QVERIFY(rents);
            rents->qvbNew_Click();
        } else if (opener == QLatin1String("tenant")) {
            Show_ChargeScreen(company.preset(ChargeKind::Charge, CallerTenant));
        } else if (opener == QLatin1String("list")) {
            Show_ChargeScreen(company.preset(ChargeKind::CreditNote, CallerTransactions));
        } else {
            f.mainWindow().runCommand(opener);
        }
        frmCharge *screen = openScreen(f);
        QVERIFY(screen);
        QCOMPARE(int(screen->kind()), kind);
        QCOMPARE(screen->windowTitle(), caption);
        QCOMPARE(screen->callerCode(), caller);
        QCOMPARE(child<QLineEdit>(screen, "eqeTenant")->text(), tenancy ? QStringLiteral("T1") : QString());
        // A known tenancy fills three lines of the list; without one the list is empty, and amount
        // and Save stay closed until a tenant is looked up.
        QCOMPARE(child<QListWidget>(screen, "lvwTenant")->count(), tenancy ? 3 : 0);
        QCOMPARE(child(screen, "eqeAmount")->isEnabled(), tenancy);
        QCOMPARE(child(screen, "qvbSave")->isEnabled(), tenancy);
        // Nothing has been saved yet, so there is nothing to print; a save enables the button.
        QVERIFY(!child(screen, "qvbPrint")->isEnabled());
        // Values filled in from a preset do not count as changes, so closing an untouched form
        // asks nothing.
        QVERIFY(!screen->isChanged());
        // A rent has a month in place of a date, so the month list is checked instead. In July
        // month() is 7 and the index expected is 6.
        if (screen->kind() == ChargeKind::Rent) {
            QCOMPARE(child<QComboBox>(screen, "cboMonth")->currentIndex(), Today.month() - 1);
        } else {
            QCOMPARE(screen->charge().chargeDate, Today);
            QCOMPARE(child<QLineEdit>(screen, "eqeChDate")->text(), shown(Today));
        }
        // Among the three kinds the charge alone shows a due date, today plus the 14 days set in
        // fill().
        if (screen->kind() == ChargeKind::Charge)
            QCOMPARE(child<QLineEdit>(screen, "eqeDueDate")->text(), shown(Today.addDays(14)));
        QCOMPARE(f.dialogs().count(), 0);
    }

    // Checks that the toolbar and the menu lead to the same window: the second request must find
    // the form that the first one opened. The shortcut is compared as set on the action, not
    // pressed.
    void theMenuKeyAndToolbarOpenOneScreen()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        QCOMPARE(f.mainWindow().action(QStringLiteral("mnuFileChargeNew"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
        f.mainWindow().tlbMDI_ButtonClick(QStringLiteral("Charge"));
        f.mainWindow().runCommand(QStringLiteral("mnuFileChargeNew"));
        // Counts all charge forms, because openScreen() stops at the first and would not notice a
        // second.
        int screens = 0;
        for (QMdiSubWindow *sub : f.mainWindow().mdiArea()->subWindowList())
            screens += qobject_cast<frmCharge *>(sub->widget()) ? 1 : 0;
        QCOMPARE(screens, 1);
    }

    // The fields each kind shows and what they are called.
    void eachKindRelabelsTheFields_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dateLabel");
        QTest::addColumn<QString>("amountLabel");
        QTest::addColumn<QString>("numberLabel");
        QTest::addColumn<bool>("dueDate");
        QTest::addColumn<bool>("type");
        QTest::addColumn<bool>("months");
        // The kinds are given as numbers and cast back to ChargeKind, so these rows also pin its
        // order: 0 charge, 1 rent, 2 credit note.
        QTest::newRow("charge") << 0 << "Charge Date" << "Charge Amount" << "Charge Number" << true << true << false;
        QTest::newRow("rent") << 1 << "Rent Month" << "Rent Amount" << "Rent Number" << false << true << true;
        QTest::newRow("credit note") << 2 << "Credit Note Date" << "Credit Note Amount" << "Credit Note Number" << false
                                     << false << false;
    }
    void eachKindRelabelsTheFields()
    {
        QFETCH(int, kind);
        QFETCH(QString, dateLabel);
        QFETCH(QString, amountLabel);
        QFETCH(QString, numberLabel);
        QFETCH(bool, dueDate);
        QFETCH(bool, type);
        QFETCH(bool, months);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        f.mainWindow().runCommand(QStringLiteral("mnuFileChargeNew"));
        frmCharge *screen = openScreen(f);
        // The form was opened as a charge, so the first row chooses the kind already shown and the
        // other two really switch.
        screen->optCharge_Click(static_cast<ChargeKind>(kind));
        QCOMPARE(child<QLabel>(screen, "lblCharge1")->text(), dateLabel);
        QCOMPARE(child<QLabel>(screen, "lblCharge3")->text(), amountLabel);
        QCOMPARE(child<QLabel>(screen, "lblCharge5")->text(), numberLabel);
        // isHidden() gives the widget's own state. isVisible() would also be false whenever a
        // parent is not on the screen, and would fail here for reasons that have nothing to do
        // with the kind.
        QCOMPARE(!child(screen, "eqeDueDate")->isHidden(), dueDate);
        QCOMPARE(!child(screen, "cboType")->isHidden(), type);
        QCOMPARE(!child(screen, "cboMonth")->isHidden(), months);
        QCOMPARE(!child(screen, "cboYear")->isHidden(), months);
        // The date box and the month and year lists take each other's place, so the date is
        // expected exactly where the months are not.
        QCOMPARE(!child(screen, "eqeChDate")->isHidden(), !months);
        QCOMPARE(!child(screen, "lblRent")->isHidden(), months);
        // A rent's number is not typed; the form shows it in this label.
        QCOMPARE(!child(screen, "lblShowCode")->isHidden(), months);
    }

    // A new credit note switched to a charge shows the charge's extra rows: the window grows
    // with them, so the comment and every button stay inside it, at the default font and larger.
    void switchingToAChargeKeepsEveryButtonInSight_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addRow("default font") << 1.0;
        QTest::addRow("1.5 times the font") << 1.5;
    }
    void switchingToAChargeKeepsEveryButtonInSight()
    {
        QFETCH(double, scale);
        // Made before the fixture so that the font is in force while the windows are built and
        // laid out, and put away only after they are gone.
        ScreenFont font(scale);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        f.mainWindow().runCommand(QStringLiteral("mnufileCreditNew"));
        frmCharge *screen = openScreen(f);
        QVERIFY(screen);
        // The MDI area wraps the form in a sub window, which is its parent. The window's size is
        // what decides whether a button is cut off.
        auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
        QVERIFY(frame);
        // A real click on the radio button, so that its connection to the form is tested too.
        // Pending events are then handled, because Qt lays out again through posted events and the
        // positions read below would otherwise be the old ones.
        QTest::mouseClick(child<QRadioButton>(screen, "optCharge0"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(screen->windowTitle(), QStringLiteral("Charge"));
        for (const char *name : {"cboType", "txtComment", "qvbNew", "qvbPrint", "qvbSave", "qvbClose"}) {
            QWidget *shown = child(screen, name);
            // The widget's rectangle moved into the frame's coordinates, since pos() would be
            // relative to its direct parent only.
            const QRect inFrame(shown->mapTo(frame, QPoint()), shown->size());
            // Two checks are needed: a button can lie inside the form and still be cut off by a
            // window smaller than the form, or lie beyond the form's own edge. The message carries
            // all sizes, as the failure depends on the font and the style.
            QVERIFY2(shown->isVisible() && frame->contentsRect().contains(inFrame)
                         && screen->rect().contains(QRect(shown->mapTo(screen, QPoint()), shown->size())),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a frame of %6x%7, form %8x%9")
                                    .arg(QLatin1String(name)).arg(inFrame.x()).arg(inFrame.y()).arg(inFrame.width())
                                    .arg(inFrame.height()).arg(frame->width()).arg(frame->height())
                                    .arg(screen->width()).arg(screen->height())));
        }
        // And back: the credit note's window is its own size again.
        QTest::mouseClick(child<QRadioButton>(screen, "optCharge2"), Qt::LeftButton);
        // The shrinking is also done through posted events, so they are handled before the size is
        // read.
        QCoreApplication::processEvents();
        // A window that had kept the charge's greater height would be larger than its size hint.
        QCOMPARE(frame->size(), frame->sizeHint());
    }

    // A valid amount is typed first, so that type and number are the two things left out and the
    // message can be compared exactly. Automatic numbering is off here, otherwise no number would
    // be asked for.
    void requiredInformationMissingNamesItemsInRed()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        frmCharge *screen = Show_ChargeScreen(company.preset(ChargeKind::Charge, CallerTenant));
        QVERIFY(enterAmount(screen, QStringLiteral("40")));
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Required Information Missing")});
        QCOMPARE(f.dialogs().last().text, missingChargeInfo(true, true));
        QVERIFY(isRed(screen, "lblCharge4"));
        QVERIFY(isRed(screen, "lblCharge5"));
        QCOMPARE(company.count("Charges"), 0);
        // A refused save leaves the entries marked as changed, so they can be completed and saved
        // or asked about on closing.
        QVERIFY(screen->isChanged());
        // Choosing a type takes its label out of red; the number's stays.
        chooseType(screen, company.maintenance);
        QVERIFY(!isRed(screen, "lblCharge4"));
        QVERIFY(isRed(screen, "lblCharge5"));
    }

    void aTakenNumberIsRefusedAndTheBoxEmptied_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("charge") << int(ChargeKind::Charge)
                                << "The entered Charge Number already exists.\r\nPlease re-enter a unique Charge Number.";
        QTest::newRow("credit note") << int(ChargeKind::CreditNote)
                                     << "The entered Credit Note Number already exists.\r\n"
                                        "Please re-enter a unique Credit Note Number.";
    }
    void aTakenNumberIsRefusedAndTheBoxEmptied()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        QVERIFY(dbtest::charge(f.connection(), company.t1.tenantId, company.t1.unitId, QStringLiteral("N-100"), 0));
        // The number is put into both tables whichever kind is run, so the row's own text shows
        // that the message follows the kind of document.
        QVERIFY(dbtest::insertRow(f.connection(), QStringLiteral("CreditNotes"),
                                  {{QStringLiteral("Tenant_ID"), company.t1.tenantId}, {QStringLiteral("Unit_ID"), company.t1.unitId},
                                   {QStringLiteral("CreditNumber"), QStringLiteral("N-100")}}));
        frmCharge *screen = Show_ChargeScreen(company.preset(static_cast<ChargeKind>(kind), CallerTenant));
        // The spaces around the number must not make it pass as a new one: it is still found equal
        // to the stored N-100.
        type(screen, "txtCode", QStringLiteral(" N-100 "));
        QVERIFY(!screen->txtCode_Leave());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Entry")});
        QCOMPARE(f.dialogs().last().text, text);
        QVERIFY(child<QLineEdit>(screen, "txtCode")->text().isEmpty());
        // The document must lose the number as well as the box, otherwise a save could still write
        // the refused one.
        QVERIFY(screen->charge().number.isEmpty());
        type(screen, "txtCode", QStringLiteral("N-101"));
        QVERIFY(screen->txtCode_Leave());
        QCOMPARE(screen->charge().number, QStringLiteral("N-101"));
        // A number longer than its column cannot be typed: the box holds 30 characters.
        type(screen, "txtCode", QString(31, QLatin1Char('9')));
        // 31 nines were sent as keys, so the last one is dropped by the box.
        QCOMPARE(child<QLineEdit>(screen, "txtCode")->text().size(), 30);
    }

    // Inserted once, then updated: one row, the number of the first save, the opener told.
    void aSecondSaveUpdatesTheSameCharge()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        // A plain QObject can stand in for the tenant screen, because the form reports back by
        // setting a property on its opener, which Qt allows on an object that does not declare it.
        QObject tenantScreen;
        frmCharge *screen = Show_ChargeScreen(company.preset(ChargeKind::Charge, CallerTenant, &tenantScreen));
        type(screen, "txtCode", QStringLiteral("C-7"));
        QVERIFY(screen->txtCode_Leave());
        chooseType(screen, company.maintenance);
        // The group separator is typed as a user might; the row is expected to hold 1200.50.
        QVERIFY(enterAmount(screen, QStringLiteral("1,200.50")));
        // The apostrophe would end a quoted text if the comment were pasted into the SQL, so the
        // stored comment must come back whole.
        type(screen, "txtComment", QStringLiteral("Tenant's key"));
        screen->txtComment_Leave();
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(company.count("Charges"), 1);
        data::Recordset row = f.connection().query(QStringLiteral("SELECT * FROM [Charges];"));
        // Trimmed, so that padding in the number column does not matter to the comparison.
        QCOMPARE(row[QStringLiteral("ChargeNum")].toText().trimmed(), QStringLiteral("C-7"));
        QCOMPARE(row[QStringLiteral("Amount")].toCurrency(), *Currency::fromPlainString(QStringLiteral("1200.50")));
        QCOMPARE(row[QStringLiteral("Comment")].toText(), QStringLiteral("Tenant's key"));
        QCOMPARE(row[QStringLiteral("DueDate")].toDate(), Today.addDays(14));
        // The value 10 on the opener is the form's signal after a save; the rent test expects the
        // same one.
        QCOMPARE(tenantScreen.property("m_enmFromForm").toInt(), 10);
        QVERIFY(child(screen, "qvbPrint")->isEnabled());
        QVERIFY(!screen->isChanged());

        // A new amount gives the second save something to write. The document already has its ID,
        // so the row must be updated and not inserted again.
        QVERIFY(enterAmount(screen, QStringLiteral("75")));
        type(screen, "txtCode", QStringLiteral("C-8"));
        QVERIFY(screen->txtCode_Leave());
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(company.count("Charges"), 1);
        row = f.connection().query(QStringLiteral("SELECT * FROM [Charges];"));
        QCOMPARE(row[QStringLiteral("Amount")].toCurrency(), *Currency::fromPlainString(QStringLiteral("75")));
        // The box accepted C-8 as a free number, yet the row keeps C-7: the update changes the
        // amount but not the number given by the first save.
        QCOMPARE(row[QStringLiteral("ChargeNum")].toText().trimmed(), QStringLiteral("C-7"));
    }

    // Automatic numbers are turned on for credit notes only. The typing box is then hidden, the
    // number is made during the save, and the label shows it afterwards.
    void anAutomaticNumberShowsAfterTheSave()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill(false, true));
        frmCharge *screen = Show_ChargeScreen(company.preset(ChargeKind::CreditNote, CallerTransactions));
        QVERIFY(child(screen, "txtCode")->isHidden());
        QVERIFY(enterAmount(screen, QStringLiteral("20")));
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(company.count("CreditNotes"), 1);
        QVERIFY(!screen->charge().number.isEmpty());
        // The label's text starts with a space before the number, which the comparison has to
        // include.
        QCOMPARE(child<QLabel>(screen, "lblShowCode")->text(), QLatin1Char(' ') + screen->charge().number);
        // The opener asked for a refresh is gone: the save goes on without it.
        QVERIFY(screen->charge().id > 0);
    }

    // The tenant box takes known numbers only; a refused one leaves the entries closed.
    void theTenantBoxRefusesAnUnknownNumber()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        f.mainWindow().runCommand(QStringLiteral("mnuFileChargeNew"));
        frmCharge *screen = openScreen(f);
        // The apostrophe checks that a typed number cannot break the lookup's SQL: the answer must
        // be the ordinary message for an unknown tenant.
        type(screen, "eqeTenant", QStringLiteral("T'404"));
        QVERIFY(!screen->eqeTenant_Leave());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Entry")});
        QCOMPARE(f.dialogs().last().text, invalidTenantText());
        // The refused text is removed, and the amount stays disabled because there is still no
        // tenancy to enter it for.
        QVERIFY(child<QLineEdit>(screen, "eqeTenant")->text().isEmpty());
        QVERIFY(!child(screen, "eqeAmount")->isEnabled());

        type(screen, "eqeTenant", QStringLiteral("T1"));
        QVERIFY(screen->eqeTenant_Leave());
        QCOMPARE(child<QListWidget>(screen, "lvwTenant")->item(0)->text(), QStringLiteral("Ada Okafor"));
        QVERIFY(child(screen, "eqeAmount")->isEnabled());
        // A tenant looked up by hand counts as a change, unlike one that came with the preset.
        QVERIFY(screen->isChanged());
        QCOMPARE(screen->charge().tenantId, company.t1.tenantId);
    }

    // Enter in the tenant box looks the tenant up and moves on, as Tab does.
    void enterInTheTenantBoxLooksTheTenantUp_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("charge") << QStringLiteral("mnuFileChargeNew");
        QTest::newRow("credit note") << QStringLiteral("mnufileCreditNew");
    }
    void enterInTheTenantBoxLooksTheTenantUp()
    {
        QFETCH(QString, command);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        f.mainWindow().runCommand(command);
        frmCharge *screen = openScreen(f);
        QVERIFY(screen);
        auto *tenant = child<QLineEdit>(screen, "eqeTenant");
        // This test goes through the keyboard and not the Leave handler, so the box must really
        // have the focus. Focus may arrive later than the call, hence the wait.
        tenant->setFocus();
        QTRY_VERIFY(tenant->hasFocus());
        QTest::keyClicks(tenant, QStringLiteral("T1"));
        QTest::keyClick(tenant, Qt::Key_Return);
        // An empty list has no item 0. The check turns a failed lookup into a text that does not
        // match, instead of a null pointer being used.
        QCOMPARE(child<QListWidget>(screen, "lvwTenant")->count() > 0 ? child<QListWidget>(screen, "lvwTenant")->item(0)->text() : QString(),
                 QStringLiteral("Ada Okafor"));
        // The focus must have moved on, so Enter did more than look the tenant up.
        QVERIFY(!tenant->hasFocus());
        QCOMPARE(screen->charge().tenantId, company.t1.tenantId);
        QVERIFY(f.dialogs().titles().isEmpty());
    }

    // A picked charge date starts the due date afresh from today; a typed one keeps it; an
    // impossible one is refused and the stored date kept.
    void dueDateFollowsAPickedDateOnly()
    {
        // Dates typed as an office in North America types them.
        struct LocaleGuard
        {
            // Takes the current default locale as it is constructed, before the constructor's body
            // replaces it. The destructor puts it back even when a failed check returns early, so
            // later tests are not affected. It is declared ahead of the fixture, so it also covers
            // the building and closing of the windows.
            QLocale was;
            LocaleGuard() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
            ~LocaleGuard() { QLocale::setDefault(was); }
        } locale;
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        frmCharge *screen = Show_ChargeScreen(company.preset(ChargeKind::Charge, CallerTenant));
        // One calendar serves both dates. This call says which one the next picked day belongs to,
        // true for the due date and false for the charge date, so it has to come before
        // mvwCharge_DateClick().
        screen->qvbDate_Click(true);
        screen->mvwCharge_DateClick(Today.addDays(40));
        QCOMPARE(screen->charge().dueDate, Today.addDays(40));
        screen->qvbDate_Click(false);
        screen->mvwCharge_DateClick(Today.addDays(-10));
        QCOMPARE(screen->charge().chargeDate, Today.addDays(-10));
        // The due date picked before, 40 days ahead, is replaced. The 14 days count from today and
        // not from the picked date, which would have given Today + 4.
        QCOMPARE(screen->charge().dueDate, Today.addDays(14));

        // Typing takes another path than picking: the charge date moves to three days ago and the
        // due date is left alone.
        type(screen, "eqeChDate", shown(Today.addDays(-3)));
        QVERIFY(screen->eqeDate_Leave(false));
        QCOMPARE(screen->charge().chargeDate, Today.addDays(-3));
        QCOMPARE(screen->charge().dueDate, Today.addDays(14));

        // Neither 13 nor 45 can be made into a valid month and day, in whatever order they are
        // read.
        type(screen, "eqeChDate", QStringLiteral("13/45/2026"));
        QVERIFY(!screen->eqeDate_Leave(false));
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Date")});
        QCOMPARE(screen->charge().chargeDate, Today.addDays(-3));
    }

    // A charge or credit note of 0.00 or less is refused when its amount box is left and on
    // Save, naming the field; nothing is written until the amount is corrected.
    void anAmountNotAboveZeroIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");     // empty: the amount box is never touched
        QTest::addColumn<QString>("field");
        // std::pair deduces const char * from the literals, so two names of different length still
        // give pairs of one type, as the list needs. Two kinds with five entries each make ten
        // rows.
        for (const auto &[kind, field] : {std::pair{ChargeKind::Charge, "Charge Amount"},
                                          std::pair{ChargeKind::CreditNote, "Credit Note Amount"}}) {
            for (const char *typed : {"0.00", "-1", "-5", "0", ""})
                QTest::addRow("%s '%s'", field, typed) << int(kind) << typed << field;
        }
    }
    void anAmountNotAboveZeroIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        // Both numbers are automatic and a charge gets its type below, so the amount is the one
        // thing wrong and the first message must be about it.
        QVERIFY(company.fill(true, true));
        frmCharge *screen = Show_ChargeScreen(company.preset(static_cast<ChargeKind>(kind), CallerTenant));
        // A widget can only hold the focus in an active window, and the checks below depend on
        // where the focus is.
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        if (kind == int(ChargeKind::Charge))
            chooseType(screen, company.maintenance);
        auto *amount = child<QLineEdit>(screen, "eqeAmount");
        auto *comment = child<QLineEdit>(screen, "txtComment");
        auto *save = child<QPushButton>(screen, "qvbSave");
        const QString text = QStringLiteral("The %1 must be greater than 0.00.\r\nPlease re-enter the amount.").arg(field);
        const char *table = kind == int(ChargeKind::Charge) ? "Charges" : "CreditNotes";
        if (!typed.isEmpty()) {
            amount->setFocus();
            QTRY_VERIFY(amount->hasFocus());
            amount->selectAll();
            QTest::keyClicks(amount, typed);
            // Leaves the box by key, so that the real focus change sets off the check. The refusal
            // must also bring the focus back.
            QTest::keyClick(amount, Qt::Key_Tab);
            QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Amount")});
            QCOMPARE(f.dialogs().last().text, text);
            QVERIFY(amount->hasFocus());
            // Emptied so that the message of the save below is seen by itself and not mixed with
            // this one.
            f.dialogs().clear();
        } else {
            // With no amount typed, the comment supplies the change that a save needs. It also
            // puts the focus elsewhere, so the later focus check proves that the refused save
            // moves to the amount box.
            comment->setFocus();
            QTRY_VERIFY(comment->hasFocus());
            QTest::keyClicks(comment, QStringLiteral("No amount"));
        }
        // Save from where the focus is (Alt+S), the amount box not left.
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Amount")});
        QCOMPARE(f.dialogs().last().text, text);
        QVERIFY(amount->hasFocus());
        QCOMPARE(company.count(table), 0);
        // The refusal must not drop the entries: they still count as unsaved.
        QVERIFY(screen->isChanged());
        f.dialogs().clear();

        // Corrected, it is saved as typed.
        amount->selectAll();
        // The old text is selected, so the first key replaces it and the box holds 25 and not the
        // refused amount with 25 added.
        QTest::keyClicks(amount, QStringLiteral("25"));
        QTest::keyClick(amount, Qt::Key_Tab);
        // The button itself is clicked here, which covers its connection to the save as well as
        // the handler.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(f.dialogs().titles(), QStringList());
        QCOMPARE(company.count(table), 1);
        QCOMPARE(f.connection().query(QStringLiteral("SELECT [Amount] FROM [%1];").arg(QLatin1String(table)))
                     [QStringLiteral("Amount")].toCurrency(),
                 *Currency::fromPlainString(QStringLiteral("25")));
    }

    // Regression: 0.005 typed as a charge was stored as 0.0050 and shown as $0.01. An amount
    // holds two decimals: more stay in the box as typed and are refused by name when the box
    // is left and on Save, as a letter is; zeros after the cents change nothing.
    void anAmountWithMoreThanTwoDecimalsIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");    // empty: refused
        for (const auto &[kind, field] : {std::pair{ChargeKind::Charge, "Charge Amount"},
                                          std::pair{ChargeKind::CreditNote, "Credit Note Amount"}}) {
            QTest::addRow("%s 0.005", field) << int(kind) << "0.005" << field << "";
            QTest::addRow("%s 12.345", field) << int(kind) << "12.345" << field << "";
            // The third decimal is a zero but a 1 follows it, so digits beyond the cents still
            // carry a value and the amount is refused.
            QTest::addRow("%s 12.3401", field) << int(kind) << "12.3401" << field << "";
            // Also three decimals, but the last is a zero: the value is exactly 12.34 and is saved
            // as such.
            QTest::addRow("%s 12.340", field) << int(kind) << "12.340" << field << "12.34";
        }
    }
    void anAmountWithMoreThanTwoDecimalsIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill(true, true));
        frmCharge *screen = Show_ChargeScreen(company.preset(static_cast<ChargeKind>(kind), CallerTenant));
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        if (kind == int(ChargeKind::Charge))
            chooseType(screen, company.maintenance);
        auto *amount = child<QLineEdit>(screen, "eqeAmount");
        const char *table = kind == int(ChargeKind::Charge) ? "Charges" : "CreditNotes";
        amount->setFocus();
        QTRY_VERIFY(amount->hasFocus());
        amount->selectAll();
        QTest::keyClicks(amount, typed);
        // Compared before the box is left, to show that typing neither rounds nor drops the extra
        // digits. Were 12.345 cut to 12.34 here, the user would save an amount not typed.
        QCOMPARE(amount->text(), typed);
        QTest::keyClick(amount, Qt::Key_Tab);
        // A row with a stored value must pass without a message and ends here; the rest of the
        // test is for the refused ones.
        if (!stored.isEmpty()) {
            QVERIFY(screen->qvbSave_Click());
            QCOMPARE(f.dialogs().titles(), QStringList());
            QCOMPARE(f.connection().query(QStringLiteral("SELECT [Amount] FROM [%1];").arg(QLatin1String(table)))
                         [QStringLiteral("Amount")].toCurrency(),
                     *Currency::fromPlainString(stored));
            return;
        }
        // The title differs from the "Invalid Amount" of a value not above zero: this is an entry
        // that cannot be taken as an amount at all.
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Input")});
        QCOMPARE(f.dialogs().last().text, AmountEntry::invalidText(field));
        QVERIFY(amount->hasFocus());
        // The refused amount stays for the user to correct, whereas a refused tenant or document
        // number is emptied from its box.
        QCOMPARE(amount->text(), typed);
        f.dialogs().clear();
        // Save is called without changing the text, so it has to make the same check again by
        // itself.
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Input")});
        QCOMPARE(company.count(table), 0);
    }

    // Closing with changes asks; a refused save keeps the window and its document.
    void aRefusedSaveOnCloseKeepsTheWindowOpen()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        frmCharge *screen = Show_ChargeScreen(company.preset(ChargeKind::Charge, CallerTenant));
        QVERIFY(enterAmount(screen, QStringLiteral("40")));
        // The sub windows are listed in the order they were created, so the form just opened is
        // the last one.
        QMdiSubWindow *frame = f.mainWindow().mdiArea()->subWindowList().constLast();
        // The answer is queued first, because close() asks its question before it returns. Yes
        // leads to a save, which fails for want of a type and a number, and close() then reports
        // false.
        f.dialogs().answer(Dialogs::Answer::Yes);
        QVERIFY(!frame->close());
        // The order of the titles is part of the check: the question first, then the reason the
        // save was refused. The outer parentheses keep the comma in the braces from splitting the
        // macro's arguments.
        QCOMPARE(f.dialogs().titles(), (QStringList{QStringLiteral("Save Charge"), QStringLiteral("Required Information Missing")}));
        // Taken from the first dialog, since the last one is the message about missing
        // information.
        QCOMPARE(f.dialogs().shown().at(0).text, QStringLiteral("Do you want to save changes to the current Charge?"));
        QVERIFY(openScreen(f));
        // No gives up the changes, so the window closes and the table stays empty.
        f.dialogs().answer(Dialogs::Answer::No);
        QVERIFY(frame->close());
        QCOMPARE(company.count("Charges"), 0);
    }

    // An open screen takes a new opener's preset, asking first when it holds changes.
    void anOpenScreenReloadsWithTheNewPreset()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        QObject list;
        frmCharge *screen = Show_ChargeScreen(company.preset(ChargeKind::Charge, CallerTransactions, &list));
        QVERIFY(enterAmount(screen, QStringLiteral("40")));
        // Yes with a refused save: the document stays.
        f.dialogs().answer(Dialogs::Answer::Yes);
        f.mainWindow().runCommand(QStringLiteral("mnufileCreditNew"));
        QCOMPARE(f.dialogs().titles(), (QStringList{QStringLiteral("Save Charge"), QStringLiteral("Required Information Missing")}));
        QCOMPARE(screen->kind(), ChargeKind::Charge);
        // Kind and caller are both the old ones, so nothing of the new preset was taken before the
        // refused save.
        QCOMPARE(screen->callerCode(), 8);
        f.dialogs().clear();
        f.dialogs().answer(Dialogs::Answer::No);
        f.mainWindow().runCommand(QStringLiteral("mnufileCreditNew"));
        // The same form is reused, not closed and replaced, so pointers to it stay valid.
        QCOMPARE(openScreen(f), screen);
        QCOMPARE(screen->kind(), ChargeKind::CreditNote);
        // The caller code must change with the preset. If the 8 remained, a save of the new credit
        // note would still answer to the transaction list.
        QCOMPARE(screen->callerCode(), 0);
        QVERIFY(child<QLineEdit>(screen, "eqeTenant")->text().isEmpty());
        QVERIFY(!screen->isChanged());
    }

    // Another tenancy after a save is another document; the saved one stays as it was.
    void anotherTenancyAfterASaveStartsANewCharge()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        // Automatic charge numbers let both saves go through without a number typed for either.
        QVERIFY(company.fill(true));
        company.co.tenancy(QStringLiteral("T2"), company.co.raw("500"), QDate(2020, 1, 1), {}, QStringLiteral("Lind"));
        frmCharge *screen = Show_ChargeScreen(company.preset(ChargeKind::Charge, CallerTenant));
        chooseType(screen, company.maintenance);
        QVERIFY(enterAmount(screen, QStringLiteral("12")));
        QVERIFY(screen->qvbSave_Click());
        // Kept aside because the form gives up this ID as soon as another tenancy is looked up.
        const qint32 first = screen->charge().id;
        QVERIFY(first > 0);
        type(screen, "eqeTenant", QStringLiteral("T2"));
        QVERIFY(screen->eqeTenant_Leave());
        // An ID of 0 marks a document not yet saved, which is what makes the next save insert a
        // row and not overwrite the first tenant's charge. Type and amount are not entered again.
        QCOMPARE(screen->charge().id, 0);
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(company.count("Charges"), 2);
        // Read by the first ID: two rows alone would not show that the saved charge still belongs
        // to T1.
        QCOMPARE(f.connection().query(QStringLiteral("SELECT [Tenant_ID] FROM [Charges] WHERE [ID] = ?;"), {first})
                     [QStringLiteral("Tenant_ID")].toInt(), company.t1.tenantId);
    }

    // A single rent: prorated from the move-in plus the add-ons, saved under its number,
    // updated by a second save, refused for a month that has its rent.
    void aSingleRentIsSavedOncePerMonth()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        const int yearIndex = ChargeCompany::thisYearIndex();
        QVERIFY(yearIndex >= 0);
        // Moving in on 16 April leaves 15 of the month's 30 days, so 600 becomes 600 * 15 / 30 =
        // 300. The add-on of 50 is not prorated, which gives the 350.00 expected in the amount
        // box.
        const QDate moveIn(Today.year(), 4, 16);
        const auto t5 = company.co.tenancy(QStringLiteral("T5"), company.co.raw("600"), moveIn);
        company.co.addOn(t5, QStringLiteral("Parking"), company.co.raw("50"));
        QObject rentRun;
        frmCharge *screen = Show_ChargeScreen(ChargeCompany::aprilRent(t5, &rentRun));
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(child<QLineEdit>(screen, "eqeAmount")->text(), QStringLiteral("350.00"));
        QCOMPARE(child<QLabel>(screen, "lblRent")->text(), QStringLiteral("Rent starting ") + shown(moveIn) + QLatin1Char('.'));
        // The rent is dated from the move-in and not from the 1st, and falls due four days later,
        // on 20 April.
        QCOMPARE(screen->rent().rentDate, moveIn);
        QCOMPARE(screen->rent().dueDate, moveIn.addDays(4));
        // Save acts once something changed: the comment.
        type(screen, "txtComment", QStringLiteral("Moved in mid-month"));
        screen->txtComment_Leave();
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(f.dialogs().count(), 0);
        // Tenancy number, hyphen, two digits for the month and the last two of the year: for April
        // 2031 it would be T5-0431.
        const QString number = QStringLiteral("T5-04") + QString::number(Today.year()).right(2);
        QCOMPARE(screen->rent().number, number);
        QCOMPARE(child<QLabel>(screen, "lblShowCode")->text(), QLatin1Char(' ') + number);
        QCOMPARE(rentRun.property("m_enmFromForm").toInt(), 10);

        // A typed amount takes the place of the calculated 350.00, and the second save must update
        // the row already there.
        QVERIFY(enterAmount(screen, QStringLiteral("360")));
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(company.count("Rents"), 1);
        data::Recordset row = f.connection().query(QStringLiteral("SELECT * FROM [Rents];"));
        QCOMPARE(row[QStringLiteral("RentNum")].toText().trimmed(), number);
        QCOMPARE(row[QStringLiteral("Amount")].toCurrency(), *Currency::fromPlainString(QStringLiteral("360")));
        // Changing the amount must not move the rent date back to the 1st of the month.
        QCOMPARE(row[QStringLiteral("RentDate")].toDate(), moveIn);

        // The same month again, as a new rent: refused, nothing written.
        screen->qvbNew_Click();
        type(screen, "eqeTenant", QStringLiteral("T5"));
        QVERIFY(screen->eqeTenant_Leave());
        auto *months = child<QComboBox>(screen, "cboMonth");
        auto *yearList = child<QComboBox>(screen, "cboYear");
        // Setting an index in code is not a user's choice, so the handler is called after each
        // list with the list that changed. The year goes first, so that April already belongs to
        // this year when it is chosen.
        yearList->setCurrentIndex(yearIndex);
        screen->cboMonthYear_Click(yearList);
        months->setCurrentIndex(3);
        screen->cboMonthYear_Click(months);
        // The document is a new one, so the save cannot take it for an update. The rent already
        // stored for T5 and April has to stop it.
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Rent Already Exists.")});
        QCOMPARE(f.dialogs().last().text, rentExistsText());
        QCOMPARE(f.dialogs().last().icon, Dialogs::Icon::Critical);
        QCOMPARE(company.count("Rents"), 1);
    }

    // A month owed without a rent in force is not saved, whatever amount is typed, so that the
    // month's number stays free for the run once the schedule is mended; a month with a rent
    // in force is not saved at 0.00 or less.
    void aRentNeedsARentInForceAndAnAmount_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("scheduleEnded");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        // The three cases are repeated for each database backend, as the rent in force is looked
        // up from stored dates. The row without a rent in force uses a valid 600, so that the
        // amount cannot be the reason for the refusal.
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s, no rent in force", qPrintable(backend)) << backend << true << "600" << "Invalid Rent Month";
            QTest::addRow("%s, 0.00", qPrintable(backend)) << backend << false << "0" << "Invalid Amount";
            QTest::addRow("%s, -1", qPrintable(backend)) << backend << false << "-1" << "Invalid Amount";
        }
    }
    void aRentNeedsARentInForceAndAnAmount()
    {
        QFETCH(QString, backend);
        QFETCH(bool, scheduleEnded);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        QVERIFY(ChargeCompany::thisYearIndex() >= 0);
        const auto t5 = company.co.tenancy(QStringLiteral("T5"), company.co.raw("600"), QDate(2020, 1, 1));
        // A schedule that ended before this April.
        QVERIFY(dbtest::insertRow(f.connection(), QStringLiteral("UnitRent"),
                                  {{QStringLiteral("Tenant_ID"), t5.tenantId}, {QStringLiteral("Unit_ID"), t5.unitId},
                                   {QStringLiteral("Rent"), company.co.raw("600")},
                                   {QStringLiteral("StartDate"), RentRunCompany::at(QDate(2020, 1, 1))},
                                   {QStringLiteral("EndDate"), RentRunCompany::at(scheduleEnded ? QDate(Today.year(), 3, 31) : QDate())}}));
        frmCharge *screen = Show_ChargeScreen(ChargeCompany::aprilRent(t5));
        const QString noRent = QStringLiteral("No rent in force for T5 Ada Okafor on ") + shown(QDate(Today.year(), 4, 1));
        // With an ended schedule the warning comes as soon as the form loads the month, before
        // anything is typed; with a running one the form opens quietly.
        QCOMPARE(f.dialogs().titles(), scheduleEnded ? QStringList{QStringLiteral("Invalid Rent Month")} : QStringList());
        f.dialogs().clear();
        type(screen, "eqeAmount", typed);
        // The amount check on leaving the box looks at the amount alone. It stops 0 and -1, but
        // lets 600 through although no rent is in force, so that case has to be caught by the
        // save.
        if (!scheduleEnded) {
            QVERIFY(!screen->eqeAmount_Leave());
            QCOMPARE(f.dialogs().titles(), QStringList{title});
            f.dialogs().clear();
        } else {
            QVERIFY(screen->eqeAmount_Leave());
        }
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().titles(), QStringList{title});
        QCOMPARE(f.dialogs().last().text, scheduleEnded
                                               ? noRent
                                               : QStringLiteral("The Rent Amount must be greater than 0.00.\r\nPlease re-enter the amount."));
        QCOMPARE(company.count("Rents"), 0);
    }

    // No rent without its month: a tenancy looked up with the lists unchosen is not saved,
    // and a month before the tenancy is refused.
    void aRentNeedsAMonthTheTenantOwes()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        ChargeCompany company(f);
        QVERIFY(company.fill());
        f.mainWindow().runCommand(QStringLiteral("mnuFileChargeNew"));
        frmCharge *screen = openScreen(f);
        screen->optCharge_Click(ChargeKind::Rent);
        QCOMPARE(child<QComboBox>(screen, "cboMonth")->currentIndex(), Today.month() - 1);
        // Switching to rent chose the current month; New takes that choice away, so the tenant is
        // looked up with no month set.
        screen->qvbNew_Click();
        type(screen, "eqeTenant", QStringLiteral("T1"));
        QVERIFY(screen->eqeTenant_Leave());
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Rent Month")});
        QCOMPARE(f.dialogs().last().text, noMonthText());
        QCOMPARE(company.count("Rents"), 0);

        f.dialogs().clear();
        // The tenancy starts on 1 May of next year, so the current month lies before it whenever
        // the test is run.
        const auto later = company.co.tenancy(QStringLiteral("T6"), company.co.raw("600"), QDate(Today.year() + 1, 5, 1));
        // The tenant looked up above is an unsaved change, so New will ask. No is queued to drop
        // it, and the log is cleared afterwards to leave the question out of the next check.
        f.dialogs().answer(Dialogs::Answer::No);
        screen->qvbNew_Click();
        f.dialogs().clear();
        // Loads the lists again before the lookup, so that there is a month to refuse; with none
        // chosen the previous case would just be repeated.
        screen->Load_Months();
        // True although the month is refused: the tenancy itself is valid. The refusal shows in
        // the message and in the month list going back to -1, and the save is then stopped as
        // well.
        QVERIFY(screen->Get_RentTenantInfo(later.tenantId, later.unitId, QString()));
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Rent Month")});
        QCOMPARE(child<QComboBox>(screen, "cboMonth")->currentIndex(), -1);
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(company.count("Rents"), 0);
    }
};

// The include that follows is needed because the Q_OBJECT class is declared in a .cpp file:
// without the generated code its slots could not be found and the program would not link.
TENMORA_TEST(TestChargeScreen)
#include "tst_ChargeScreen.moc"
