/*
 * Drives real menu keys against the main window and checks that opening a menu does not count as
 * leaving the box being typed in. A run builds a ScreenFixture, seeds records through its
 * connection, opens a screen by its menu command and types into one box. The menu is then opened
 * by Alt key and closed, and the fixture's dialog recorder, shared by every step, shows whether a
 * field check spoke up. Its list is cleared after the setup so that titles read later come from
 * the steps under test. The tests then leave the box with Tab, the one step at which a check may
 * be due.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/applicants/frmApplicant.h"
#include "program/properties/frmProperty.h"
#include "program/session/frmMDI.h"
#include "program/tenants/frmTenant.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace dbtest;
using proptest::child;

namespace {

// The values index ScreenNames and travel through the data table as int, so the order here and
// there must stay the same.
enum class Screen { Tenants, Property, Applicant, Payment, Charge };
enum class Pending { None, Edit };

// A screen from the main window's menu showing its first record, with a second record to jump to;
// with Pending::Edit one of its names is typed over and left first, so the record is unsaved.
struct OpenScreen
{
    // Records are seeded before the menu command runs, and the dialogs are cleared last. If the
    // screen is not found, the constructor returns early with `screen` null, so callers must test
    // it before calling focusBox. Payment and Charge set no nameBox, so Pending::Edit is meant for
    // the other three screens.
    OpenScreen(ScreenFixture &f, Screen which, Pending pending)
    {
        data::Connection &c = f.connection();
        frmMDI &main = f.mainWindow();
        QString nameBox;
        QString tabs;
        switch (which) {
        case Screen::Tenants: {
            const tenanttest::Home home = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
            const int other = tenanttest::addUnit(c, home.propertyId, QStringLiteral("102"));
            const tenanttest::Tenancy li = tenanttest::addTenancy(c, home.unitId, QStringLiteral("T0001"),
                                                                  QStringLiteral("Li"), QStringLiteral("Ann"));
            // T0002 sits in unit 102 while the screen shows T0001 in unit 101, so a jump to T0002
            // is a move to a different, existing record.
            tenanttest::addTenancy(c, other, QStringLiteral("T0002"), QStringLiteral("Moss"), QStringLiteral("Bea"));
            main.runCommand(QStringLiteral("mnuTenantSub0"));
            auto *tenants = main.mdiArea()->findChild<tenants::frmTenant *>();
            // The first tenancy is loaded explicitly, so the test does not depend on which record
            // the screen opens with.
            if (tenants && li.tenantId > 0)
                tenants->Get_TenantInfo(li.tenantId, li.unitId);
            screen = tenants;
            nameBox = QStringLiteral("txtMiddle");
            tabs = QStringLiteral("sstTenant");
            break;
        }
        case Screen::Property: {
            const int first = property(c, QStringLiteral("1040"));
            property(c, QStringLiteral("2050"));
            main.runCommand(QStringLiteral("mnuPropertySub0"));
            auto *properties = main.mdiArea()->findChild<properties::frmProperty *>();
            if (properties)
                properties->Get_PropertyInfo(first);
            screen = properties;
            nameBox = QStringLiteral("txtName");
            tabs = QStringLiteral("sstProperty");
            break;
        }
        case Screen::Applicant: {
            const int first = applicant(c, QStringLiteral("A0001"), contact(c, QStringLiteral("Nguyen"), QStringLiteral("Lan")));
            applicant(c, QStringLiteral("A0002"), contact(c, QStringLiteral("Okafor"), QStringLiteral("Ify")));
            main.runCommand(QStringLiteral("mnuApplicantSub0"));
            auto *applicants = main.mdiArea()->findChild<applicants::frmApplicant *>();
            if (applicants)
                applicants->Get_AplicantInfo(first);
            screen = applicants;
            nameBox = QStringLiteral("txtMiddleName");
            tabs = QStringLiteral("sstApplicant");
            break;
        }
        case Screen::Payment:
        case Screen::Charge: {
            const tenanttest::Home home = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
            tenanttest::addTenancy(c, home.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"));
            main.runCommand(which == Screen::Payment ? QStringLiteral("mnuFilePaymentNew") : QStringLiteral("mnuFileChargeNew"));
            // These two screens are reached as the active MDI window rather than by type, so the
            // menu command must leave the new window in front.
            if (QMdiSubWindow *front = main.mdiArea()->activeSubWindow())
                screen = front->widget();
            if (screen) {
                QWidget *tenant = child(*screen, which == Screen::Payment ? QStringLiteral("txtTenant")
                                                                          : QStringLiteral("eqeTenant"));
                // A tenant is chosen and left with Tab first, so the amount box is tested on an
                // entry that already has its tenant.
                proptest::type(tenant, QStringLiteral("T0001"));
                QTest::keyClick(tenant, Qt::Key_Tab);
            }
            break;
        }
        }
        if (!screen)
            return;
        tabPages = child<QTabWidget>(*screen, tabs);
        if (pending == Pending::Edit) {
            proptest::type(child(*screen, nameBox), QStringLiteral("Zed"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Drops whatever the setup raised, which lets the tests start from a count of zero.
        f.dialogs().clear();
    }

    // The box with the focus, on its page, as a user clicks into it.
    QLineEdit *focusBox(const QString &name)
    {
        auto *box = child<QLineEdit>(*screen, name);
        if (!box)
            return nullptr;
        // A box on a hidden tab page cannot take the focus, so its page is brought forward first.
        // A box outside the tabs matches no page and leaves the current one showing.
        for (int page = 0; tabPages && page < tabPages->count(); ++page)
            if (tabPages->widget(page)->isAncestorOf(box))
                tabPages->setCurrentIndex(page);
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // Returning null when the focus did not arrive makes the caller fail here, instead of
        // typing into a box that was never entered.
        return box->hasFocus() ? box : nullptr;
    }

    // QPointer turns null if the screen is destroyed; this struct does not own it. The plain
    // tabPages pointer has no such protection and is valid only as long as the screen.
    QPointer<QWidget> screen;
    QTabWidget *tabPages = nullptr;
};

// A menu of the main window opened by its Alt key from `field`, looked at by `whileOpen`, and
// closed with Escape as a user does (a second Escape hands the keys back from the menu bar):
// true when the menu opened and the focus came back to the field.
bool menuOpenedAndClosed(frmMDI &main, QWidget *field, Qt::Key key, const std::function<void()> &whileOpen = {})
{
    QTest::keyClick(field, key, Qt::AltModifier);
    // The cast accepts only a QMenu, so another kind of popup does not pass for the opened menu.
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }))
        return false;
    // Calling an empty std::function throws, and the default argument is empty.
    if (whileOpen)
        whileOpen();
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
        return false;
    if (main.menuBar()->hasFocus())
        QTest::keyClick(main.menuBar(), Qt::Key_Escape);
    return QTest::qWaitFor([field] { return QApplication::focusWidget() == field; });
}

const char *const ScreenNames[] = {"Tenants", "Property", "Applicant", "Payment", "Charge"};

}

class TestMenuKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A box being typed in, and a menu of the main window opened by its Alt key: the box's check
    // does not run (no box, nothing jumped to), the menu stays open until Escape, and the check
    // still runs when the user moves on from the box.
    void aMenuOpenedByItsKeyRunsNoFieldCheck_data()
    {
        // Both enums are stored as int, which needs no metatype registration, and are cast back in
        // the test. The columns must keep the order in which `row` streams its values.
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("menuKey");
        QTest::addColumn<QString>("onLeaving");     // the box's title when the user moves on
        const auto row = [](const char *name, Screen screen, Pending pending, const char *box, const char *typed,
                            Qt::Key key, const char *onLeaving) {
            QTest::newRow(name) << int(screen) << int(pending) << box << typed << int(key) << onLeaving;
        };
        row("Tenants, Jump To not found, Alt+T", Screen::Tenants, Pending::None, "txtJumpTo", "ZZZ", Qt::Key_T,
            "Tenant Not Found");
        row("Tenants, Jump To not found, Alt+W", Screen::Tenants, Pending::None, "txtJumpTo", "ZZZ", Qt::Key_W,
            "Tenant Not Found");
        // T0002 exists, so leaving the box meets the unsaved name and asks to save. ZZZ in the
        // rows above matches neither seeded tenancy.
        row("Tenants, Jump To over a pending edit, Alt+T", Screen::Tenants, Pending::Edit, "txtJumpTo", "T0002",
            Qt::Key_T, "Save Changes");
        // 45 is neither a month nor a day, so 13/45/2026 fails whichever of the two is read first.
        row("Tenants, date, Alt+T", Screen::Tenants, Pending::None, "eqeTenDate", "13/45/2026", Qt::Key_T,
            "Invalid Date");
        // An edit is pending here too, yet the first dialog expected is the date's own, not the
        // question about saving.
        row("Tenants, date, Alt+W", Screen::Tenants, Pending::Edit, "eqeMoveIn", "13/45/2026", Qt::Key_W,
            "Invalid Date");
        row("Property, Jump To over a pending edit, Alt+W", Screen::Property, Pending::Edit, "txtJumpTo", "2050",
            Qt::Key_W, "Save Changes");
        row("Property, date, Alt+H", Screen::Property, Pending::None, "eqeTakeover", "13/45/2026", Qt::Key_H,
            "Invalid Date");
        row("Property, amount, Alt+H", Screen::Property, Pending::None, "eqeValue", "12..5", Qt::Key_H,
            "Invalid Input");
        row("Property, G/L account, Alt+H", Screen::Property, Pending::None, "txtAccount0", "9999", Qt::Key_H,
            "Invalid Entry");
        // 12.555 is a well-formed number, unlike 12..5 above; with three decimals it is still
        // expected to be refused.
        row("Payment, amount, Alt+T", Screen::Payment, Pending::None, "eqeAmount", "12.555", Qt::Key_T, "Invalid Input");
        row("Charge, amount, Alt+W", Screen::Charge, Pending::None, "eqeAmount", "12.555", Qt::Key_W, "Invalid Input");
        row("Applicant, Jump To over a pending edit, Alt+T", Screen::Applicant, Pending::Edit, "txtJumpTo", "A0002",
            Qt::Key_T, "Save Changes");
        row("Applicant, date of birth, Alt+T", Screen::Applicant, Pending::None, "eqeDOB", "Quinn", Qt::Key_T,
            "Invalid Date");
    }
    void aMenuOpenedByItsKeyRunsNoFieldCheck()
    {
        QFETCH(int, screen);
        QFETCH(int, pending);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, menuKey);
        QFETCH(QString, onLeaving);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        // Widgets only hold the keyboard focus in an active window, and every later step depends
        // on focus.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        OpenScreen open(f, Screen(screen), Pending(pending));
        QVERIFY2(open.screen, ScreenNames[screen]);
        QCOMPARE(f.dialogs().count(), 0);
        QLineEdit *field = open.focusBox(box);
        QVERIFY(field);
        // Selecting first makes the typed text replace what the record had put in the box, so the
        // comparison below can be exact.
        field->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), typed);
        // A real box closes an open menu under the key that opened it.
        f.dialogs().whileShown([](const Dialogs::Request &) {
            // No popup is open when the box is left later, hence the null test.
            if (QWidget *menu = QApplication::activePopupWidget())
                menu->close();
        });

        // The placeholder can only be replaced by the lambda, so an empty list afterwards proves
        // the titles were read while the menu was open.
        QStringList whileOpen{QStringLiteral("not opened")};
        QVERIFY(menuOpenedAndClosed(main, field, Qt::Key(menuKey), [&] { whileOpen = f.dialogs().titles(); }));
        QCOMPARE(whileOpen, QStringList());
        QCOMPARE(field->text(), typed);
        // Read again after closing, since a check could also run when the focus returns to the
        // field.
        QCOMPARE(f.dialogs().titles(), QStringList());

        f.dialogs().whileShown({});
        // The answer has to be in place before Tab is pressed, because that key brings up the
        // dialog.
        f.dialogs().answer(Dialogs::Answer::Cancel);
        QTest::keyClick(field, Qt::Key_Tab);
        // value(0) gives an empty string when no dialog came, so a check that stayed silent fails
        // the comparison instead of reading past the list. Later titles are not compared.
        QCOMPARE(f.dialogs().titles().value(0), onLeaving);
    }

    // The Alt key is no typing: Jump To holding a search already run, a menu opened by its Alt key
    // and closed again, and the box left: the search is not run again ("Tenant Not Found" once).
    void theAltKeyIsNoTypingInJumpTo()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        OpenScreen open(f, Screen::Tenants, Pending::None);
        QVERIFY(open.screen);
        QLineEdit *jump = open.focusBox(QStringLiteral("txtJumpTo"));
        QVERIFY(jump);
        QTest::keyClicks(jump, QStringLiteral("ZZZ"));
        // Return runs the search without leaving the box, so ZZZ has already been looked up before
        // the menu opens. In the other test the text is still unsearched at that point.
        QTest::keyClick(jump, Qt::Key_Return);
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Tenant Not Found")});
        f.dialogs().clear();
        // The focus may come back only after the dialog is done, and the helper needs `jump`
        // focused to recognise its return.
        QTRY_COMPARE(QApplication::focusWidget(), jump);

        QVERIFY(menuOpenedAndClosed(main, jump, Qt::Key_T));
        QTest::keyClick(jump, Qt::Key_Tab);
        // The list was cleared after the first search, so a second "Tenant Not Found" would show
        // up here.
        QCOMPARE(f.dialogs().titles(), QStringList());
    }
};

TENMORA_TEST(TestMenuKeys)
#include "tst_menukeys.moc"
