#include "tests/database/DatabaseTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/ScreenFont.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/applicants/frmApplicant.h"
#include "program/properties/frmProperty.h"
#include "program/session/HelpWindow.h"
#include "program/session/LibraryCalls.h"
#include "program/session/frmAbout.h"
#include "program/session/frmMDI.h"
#include "program/tenants/frmTenant.h"
#include "report/Report.h"
#include "report/core/frmReport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace dbtest;
using properties::frmProperty;
using proptest::child;

namespace {

QString storedName(data::Connection &c, qint32 id)
{
    data::Recordset row = c.query(QStringLiteral("SELECT [Name] FROM [Property] WHERE [ID] = ?;"), {id});
    return row.isEmpty() ? QString() : row.field(QStringLiteral("Name")).toText().trimmed();
}

// The Property screen from its menu, with one saved property on it whose name is then being
// typed over: the new name is still in its box, the box still has the focus.
struct EditedProperty
{
    explicit EditedProperty(ScreenFixture &f) : fixture(f), main(f.mainWindow())
    {
        data::Connection &c = f.connection();
        const int city = optionRow(c, QStringLiteral("City"), QStringLiteral("WAT"), QStringLiteral("Waterloo"));
        const int province = optionRow(c, QStringLiteral("Province"), QStringLiteral("ON"), QStringLiteral("Ontario"));
        main.runCommand(QStringLiteral("mnuPropertySub0"));
        screen = main.mdiArea()->findChild<frmProperty *>();
        if (!screen)
            return;
        QTest::mouseClick(child<QAbstractButton>(*screen, QStringLiteral("qvbNew")), Qt::LeftButton);
        if (child(*screen, QStringLiteral("txtCode"))->isVisible())
            proptest::type(child(*screen, QStringLiteral("txtCode")), QStringLiteral("1040"));
        proptest::type(child(*screen, QStringLiteral("txtName")), QStringLiteral("Maple Court"));
        QTest::mouseClick(child<QAbstractButton>(*screen, QStringLiteral("optUnits0")), Qt::LeftButton);
        proptest::type(child(*screen, QStringLiteral("txtAddress1")), QStringLiteral("12 King St"));
        proptest::choose(child(*screen, QStringLiteral("cboCity")), city);
        proptest::choose(child(*screen, QStringLiteral("cboProvince")), province);
        QTest::mouseClick(child<QAbstractButton>(*screen, QStringLiteral("qvbSave")), Qt::LeftButton);
        id = screen->isChanged() ? 0 : screen->edit().info.ID;
        f.dialogs().clear();
        proptest::type(child(*screen, QStringLiteral("txtName")), QStringLiteral("Oak Lane"));
    }
    bool ready() const { return screen && id > 0 && screen->isChanged(); }
    bool nameBoxHasFocus() const { return QApplication::focusWidget() == child(*screen, QStringLiteral("txtName")); }

    ScreenFixture &fixture;
    frmMDI &main;
    QPointer<frmProperty> screen;
    qint32 id = 0;
};

QString storedLastName(data::Connection &c, qint32 contactId)
{
    data::Recordset row = c.query(QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID] = ?;"), {contactId});
    return row.isEmpty() ? QString() : row.field(QStringLiteral("LastName")).toText().trimmed();
}

// A new applicant saved as Nguyen, Lan on the Applicant screen, whose last name is then being
// typed over with Tran: the box still has the focus.
struct EditedApplicant
{
    explicit EditedApplicant(ScreenFixture &f)
    {
        f.connection().execute(QStringLiteral("UPDATE [Defaults] SET [G_DateFormat]=4;"));
        frmMDI &main = f.mainWindow();
        main.runCommand(QStringLiteral("mnuApplicantSub2"));
        screen = main.mdiArea()->findChild<applicants::frmApplicant *>();
        if (!screen)
            return;
        if (child(*screen, QStringLiteral("txtCode"))->isVisible())
            proptest::type(child(*screen, QStringLiteral("txtCode")), QStringLiteral("W-12"));
        proptest::type(child(*screen, QStringLiteral("eqeAppDate")), QStringLiteral("03/02/2026"));
        proptest::type(child(*screen, QStringLiteral("eqeAppTime")), QStringLiteral("9:30 AM"));
        proptest::type(child(*screen, QStringLiteral("txtLastName")), QStringLiteral("Nguyen"));
        proptest::type(child(*screen, QStringLiteral("txtFirstName")), QStringLiteral("Lan"));
        QTest::mouseClick(child<QAbstractButton>(*screen, QStringLiteral("qvbSave")), Qt::LeftButton);
        contactId = screen->isChanged() ? 0 : screen->record().Contact_ID;
        f.dialogs().clear();
        proptest::type(child(*screen, QStringLiteral("txtLastName")), QStringLiteral("Tran"));
    }
    bool ready() const
    {
        return screen && contactId > 0 && screen->isChanged()
               && QApplication::focusWidget() == child(*screen, QStringLiteral("txtLastName"));
    }

    QPointer<applicants::frmApplicant> screen;
    qint32 contactId = 0;
};

// Li, Ann's tenancy on the Tenant screen, one of whose boxes is being typed over: the box
// still has the focus.
struct EditedTenant
{
    EditedTenant(ScreenFixture &f, const QString &boxName, const QString &typed) : box(boxName)
    {
        data::Connection &c = f.connection();
        const tenanttest::Home home = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
        const tenanttest::Tenancy li = tenanttest::addTenancy(c, home.unitId, QStringLiteral("T0001"),
                                                              QStringLiteral("Li"), QStringLiteral("Ann"));
        contactId = li.contactId;
        frmMDI &main = f.mainWindow();
        main.runCommand(QStringLiteral("mnuTenantSub0"));
        screen = main.mdiArea()->findChild<tenants::frmTenant *>();
        if (!screen || li.tenantId <= 0)
            return;
        screen->Get_TenantInfo(li.tenantId, li.unitId);
        f.dialogs().clear();
        proptest::type(child(*screen, box), typed);
    }
    bool ready() const
    {
        return screen && contactId > 0 && screen->isChanged() && QApplication::focusWidget() == child(*screen, box);
    }

    QString box;
    QPointer<tenants::frmTenant> screen;
    qint32 contactId = 0;
};

}

class TestWorkspace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every way out of the program first asks each edited screen, the close box of the main
    // window as the window system delivers it among them: Yes saves (the name still being typed
    // included), No drops the edit, Cancel keeps the program and the screen open with its edit.
    void closingTheProgramAsksEveryScreen_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *way : {"close box", "File > Exit Program", "Close All"}) {
                QTest::addRow("%s, %s, Yes", qPrintable(backend), way) << backend << way << int(Dialogs::Answer::Yes);
                QTest::addRow("%s, %s, No", qPrintable(backend), way) << backend << way << int(Dialogs::Answer::No);
                QTest::addRow("%s, %s, Cancel", qPrintable(backend), way) << backend << way << int(Dialogs::Answer::Cancel);
            }
        }
    }
    void closingTheProgramAsksEveryScreen()
    {
        QFETCH(QString, backend);
        QFETCH(QString, way);
        QFETCH(int, answer);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        // In window order: an option list and the Arrears list, which have nothing to ask, then
        // the edited screen, in front.
        f.mainWindow().runCommand(QStringLiteral("mnuOptionsCountry"));
        f.mainWindow().runCommand(QStringLiteral("mnuFileArrears"));
        EditedProperty edited(f);
        QVERIFY2(edited.ready(), qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        QVERIFY(edited.nameBoxHasFocus());
        QPointer<frmMDI> main = &edited.main;
        QPointer<frmProperty> screen = edited.screen;
        QCOMPARE(main->mdiArea()->subWindowList().size(), 3);

        f.dialogs().answer(Dialogs::Answer(answer));
        const bool closeAll = way == QLatin1String("Close All");
        if (closeAll)
            main->runCommand(QStringLiteral("mnuWindowSub4"));
        else if (way == QLatin1String("close box"))
            QVERIFY(main->windowHandle()->close() == (answer != int(Dialogs::Answer::Cancel)));
        else
            main->runCommand(QStringLiteral("mnuFileExit"));

        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Save Changes")});
        QCOMPARE(f.dialogs().last().buttons, Dialogs::Buttons::YesNoCancel);
        QCOMPARE(storedName(f.testConnection(), edited.id),
                 answer == int(Dialogs::Answer::Yes) ? QStringLiteral("Oak Lane") : QStringLiteral("Maple Court"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (answer == int(Dialogs::Answer::Cancel)) {
            // The closing stops at the screen: the windows before it, which asked nothing, are closed.
            QVERIFY(main && main->isVisible());
            QCOMPARE(f.programEnds(), 0);
            QVERIFY(screen && screen->isChanged());
            QCOMPARE(child<QLineEdit>(*screen, QStringLiteral("txtName"))->text(), QStringLiteral("Oak Lane"));
            QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
            QCOMPARE(main->mdiArea()->activeSubWindow()->widget(), screen.data());
            // The name typed before the closing is still the one a save takes.
            QTest::mouseClick(child<QAbstractButton>(*screen, QStringLiteral("qvbSave")), Qt::LeftButton);
            QCOMPARE(storedName(f.testConnection(), edited.id), QStringLiteral("Oak Lane"));
        } else if (closeAll) {
            QVERIFY(main && main->isVisible());
            QCOMPARE(f.programEnds(), 0);
            QVERIFY(main->mdiArea()->subWindowList().isEmpty());
        } else {
            QVERIFY(!screen);
            QCOMPARE(f.programEnds(), 1);
        }
    }

    // A name typed and not yet left goes into the save that another window's activation asks for.
    void pendingEditIsSavedWhenAnotherWindowTakesOver()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        EditedProperty edited(f);
        QVERIFY2(edited.ready(), qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        QVERIFY(edited.nameBoxHasFocus());
        f.dialogs().answer(Dialogs::Answer::Yes);
        // The user turns to another window: the Arrears list takes the focus.
        edited.main.runCommand(QStringLiteral("mnuFileArrears"));
        QVERIFY(!edited.nameBoxHasFocus());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Save Changes")});
        QCOMPARE(storedName(f.connection(), edited.id), QStringLiteral("Oak Lane"));
        QVERIFY(!edited.screen->isChanged());
        QCOMPARE(edited.screen->edit().info.Name, QStringLiteral("Oak Lane"));
    }

    // A name typed, another window takes over, and the focus comes back at another box of the
    // screen: the name is taken in as if the user had moved on from it to that box.
    void nameLeftBehindIsTakenInWhenTheFocusComesBackElsewhere()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        EditedProperty edited(f);
        QVERIFY2(edited.ready(), qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        QVERIFY(edited.nameBoxHasFocus());
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // While the main window is not active, the box is only where its focus will be.
        QWidget *value = child(*edited.screen, QStringLiteral("eqeValue"));
        value->setFocus();
        edited.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edited.main));
        QTRY_COMPARE(QApplication::focusWidget(), value);
        QCOMPARE(edited.screen->edit().info.Name, QStringLiteral("Oak Lane"));
        QTest::mouseClick(child<QAbstractButton>(*edited.screen, QStringLiteral("qvbSave")), Qt::LeftButton);
        QCOMPARE(storedName(f.connection(), edited.id), QStringLiteral("Oak Lane"));
    }

    // A date typed wrong, another window takes over, the focus comes back: leaving the box
    // still checks the date the user typed before.
    void aDateTypedBeforeAnotherWindowIsCheckedOnLeaving()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        EditedTenant edited(f, QStringLiteral("eqeTenDate"), QStringLiteral("13/45/2026"));
        QVERIFY2(edited.ready(), qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        frmMDI &main = f.mainWindow();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWidget *date = child(*edited.screen, edited.box);
        QTRY_COMPARE(QApplication::focusWidget(), date);
        QVERIFY(f.dialogs().titles().isEmpty());
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Date")});
    }

    // The same on the Applicant screen: a last name typed and not yet left is the one saved.
    void pendingApplicantNameIsSavedWhenAnotherWindowTakesOver()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        EditedApplicant edited(f);
        QVERIFY2(edited.ready(), qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        f.dialogs().answer(Dialogs::Answer::Yes);
        f.mainWindow().runCommand(QStringLiteral("mnuFileArrears"));
        QCOMPARE(f.dialogs().titles().value(0), QStringLiteral("Save Changes"));
        QCOMPARE(storedLastName(f.connection(), edited.contactId), QStringLiteral("Tran"));
        QCOMPARE(edited.screen->record().LastName, QStringLiteral("Tran"));
        QVERIFY(!edited.screen->isChanged());
    }

    // Closing the program with the Applicant or the Tenant screen in front, a last name still
    // being typed: Yes saves the name in the box.
    void closingTheProgramSavesTheNameBeingTyped_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("screen");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *screen : {"Applicant", "Tenant"})
                QTest::addRow("%s, %s", qPrintable(backend), screen) << backend << screen;
        }
    }
    void closingTheProgramSavesTheNameBeingTyped()
    {
        QFETCH(QString, backend);
        QFETCH(QString, screen);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        // The date format the applicant's dates are typed in, before the main window reads it.
        f.connection().execute(QStringLiteral("UPDATE [Defaults] SET [G_DateFormat]=4;"));
        // Another window before it, which the closing brings to the front first.
        f.mainWindow().runCommand(QStringLiteral("mnuFileArrears"));
        qint32 contact = 0;
        QString typed;
        if (screen == QLatin1String("Applicant")) {
            EditedApplicant edited(f);
            QVERIFY2(edited.ready(), qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
            contact = edited.contactId;
            typed = QStringLiteral("Tran");
        } else {
            EditedTenant edited(f, QStringLiteral("txtLast"), QStringLiteral("Lee"));
            QVERIFY2(edited.ready(), qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
            contact = edited.contactId;
            typed = QStringLiteral("Lee");
        }
        f.dialogs().answer(Dialogs::Answer::Yes);
        QVERIFY(f.mainWindow().windowHandle()->close());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Save Changes")});
        QCOMPARE(storedLastName(f.testConnection(), contact), typed);
        QCOMPARE(f.programEnds(), 1);
    }

    // Ctrl+A selects the text of the box being filled and opens nothing over the form, in a
    // text box or outside one; the Arrears list has a key of its own, which the menu shows.
    void ctrlASelectsAndOpensNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");     // empty: no text box
        QTest::newRow("name box") << "txtLastName" << "Nguyen";
        QTest::newRow("date box") << "eqeAppDate" << "03/02/2026";
        QTest::newRow("notes") << "txtNotes" << "Call after six";
        QTest::newRow("check box") << "chkMarketRent" << "";
    }
    void ctrlASelectsAndOpensNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.runCommand(QStringLiteral("mnuApplicantSub2"));
        QMdiSubWindow *front = main.mdiArea()->activeSubWindow();
        QVERIFY(front && front->widget());
        QWidget *box = child(*front->widget(), field);
        QVERIFY(box);
        auto *tabs = child<QTabWidget>(*front->widget(), QStringLiteral("sstApplicant"));
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->widget(page)->isAncestorOf(box))
                tabs->setCurrentIndex(page);
        box->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::processEvents();
        if (auto *line = qobject_cast<QLineEdit *>(box))
            QCOMPARE(line->selectedText(), typed);
        else if (auto *notes = qobject_cast<QPlainTextEdit *>(box))
            QCOMPARE(notes->textCursor().selectedText(), typed);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(main.mdiArea()->activeSubWindow(), front);

        QCOMPARE(main.action(QStringLiteral("mnuFileArrears"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 2);
        QVERIFY(main.mdiArea()->activeSubWindow() && main.mdiArea()->activeSubWindow()->widget());
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("frmArrears"));
    }

    // Closing the window in front brings back the one in front before it, the screen it was
    // opened from, not the next one made: the next Alt+L (Close) closes the screen the clerk sees.
    void closingAWindowBringsBackTheOneBefore()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QMdiArea *area = main.mdiArea();
        const auto open = [&](const char *command) {
            main.runCommand(QLatin1String(command));
            return QPointer<QMdiSubWindow>(area->activeSubWindow());
        };
        const QPointer<QMdiSubWindow> properties = open("mnuPropertySub0");
        const QPointer<QMdiSubWindow> applicants = open("mnuApplicantSub0");
        const QPointer<QMdiSubWindow> units = open("mnuUnitSub0");
        QVERIFY(properties && applicants && units && properties != applicants && applicants != units);
        area->setActiveSubWindow(applicants);
        const QPointer<QMdiSubWindow> offers = open("mnuFileOffers");
        QVERIFY(offers && offers != applicants);
        f.dialogs().clear();
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY(offers.isNull());
        QCOMPARE(area->activeSubWindow(), applicants.data());
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY(applicants.isNull());
        QCOMPARE(area->activeSubWindow(), units.data());
        QVERIFY(properties);
        QCOMPARE(f.dialogs().count(), 0);
    }

    // About is a box over the main window: it never joins the workspace, so it cannot stay
    // behind there, nor come back maximised with the window in front.
    void aboutIsABoxOverTheMainWindow()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        main.runCommand(QStringLiteral("mnuPropertySub0"));
        QMdiSubWindow *property = main.mdiArea()->activeSubWindow();
        QVERIFY(property);
        property->showMaximized();
        bool seen = false;
        bool inWorkspace = true;
        QPoint offCentre;
        f.inspectNextModal([&](const OpenedScreen &o) {
            seen = qobject_cast<frmAbout *>(o.form) != nullptr;
            inWorkspace = main.mdiArea()->isAncestorOf(o.form);
            offCentre = o.window->frameGeometry().center() - main.frameGeometry().center();
        });
        main.runCommand(QStringLiteral("mnuHelpSub4"));
        QVERIFY(seen);
        QVERIFY(!inWorkspace);
        QVERIFY2(offCentre.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(property->isMaximized());
    }

    // Tiles never cover each other: a window needing more than its share takes it and the
    // workspace scrolls to the rest; each stays at least its drawable size.
    void tilesNeverOverlap_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("horizontally") << "mnuWindowSub1";
        QTest::newRow("vertically") << "mnuWindowSub2";
    }
    void tilesNeverOverlap()
    {
        QFETCH(QString, command);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        for (const char *open : {"mnuPropertySub0", "mnuFileArrears", "mnuFilePassword"})
            main.runCommand(QLatin1String(open));
        main.mdiArea()->activeSubWindow()->showMaximized();
        main.runCommand(command);
        const QList<QMdiSubWindow *> children = main.mdiArea()->subWindowList();
        QCOMPARE(children.size(), 3);
        for (int i = 0; i < children.size(); ++i) {
            const QMdiSubWindow *child = children.at(i);
            QVERIFY(!child->isMaximized());
            QVERIFY2(child->width() >= child->minimumSizeHint().width() && child->height() >= child->minimumSizeHint().height(),
                     qPrintable(child->windowTitle()));
            for (int j = i + 1; j < children.size(); ++j)
                QVERIFY2(!child->geometry().intersects(children.at(j)->geometry()),
                         qPrintable(child->windowTitle() + QStringLiteral(" / ") + children.at(j)->windowTitle()));
        }
    }

    // At 1.5 times the font on a 1600 x 1000 screen the applicant and tenant screens lie
    // within the workspace with their buttons in sight, and a tile holds its window whole.
    void largeFontScreensFitTheWorkspaceAndTheirTiles_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("horizontally") << "mnuWindowSub1";
        QTest::newRow("vertically") << "mnuWindowSub2";
    }
    void largeFontScreensFitTheWorkspaceAndTheirTiles()
    {
        QFETCH(QString, command);
        ScreenFont font(1.5);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        main.showNormal();
        main.resize(1600, 1000);
        QCoreApplication::processEvents();
        QMdiArea *area = main.mdiArea();
        const QRect room(QPoint(), area->viewport()->size());
        const auto buttonsInSight = [&room](QMdiSubWindow *frame) {
            QStringList cut;
            for (const char *name : {"qvbNew", "qvbSave", "qvbClose"}) {
                const auto *button = frame->widget()->findChild<QWidget *>(QLatin1String(name));
                const QRect inFrame(button->mapTo(frame, QPoint()), button->size());
                if (!button->isVisible() || !frame->contentsRect().contains(inFrame)
                    || !room.contains(inFrame.translated(frame->pos())))
                    cut << frame->windowTitle() + QLatin1Char(' ') + QLatin1String(name);
            }
            return cut.join(QStringLiteral(", "));
        };
        for (const char *open : {"mnuApplicantSub0", "mnuTenantSub0"}) {
            main.runCommand(QLatin1String(open));
            QMdiSubWindow *frame = area->activeSubWindow();
            QVERIFY(frame);
            QCoreApplication::processEvents();
            QVERIFY2(room.contains(frame->geometry()), qPrintable(frame->windowTitle()));
            const QString cut = buttonsInSight(frame);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
        main.runCommand(command);
        QCoreApplication::processEvents();
        const QList<QMdiSubWindow *> children = area->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(children.size(), 2);
        const bool stacked = command == QLatin1String("mnuWindowSub1");
        for (int i = 0; i < children.size(); ++i) {
            QMdiSubWindow *child = children.at(i);
            const QRect tile = stacked ? QRect(0, room.height() * i / 2, room.width(), room.height() / 2 + 1)
                                       : QRect(room.width() * i / 2, 0, room.width() / 2 + 1, room.height());
            QVERIFY2(tile.contains(child->geometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(child->windowTitle()).arg(child->x()).arg(child->y())
                                    .arg(child->width()).arg(child->height())));
            const QString cut = buttonsInSight(child);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
    }

    // Cascade keeps every window its own size and every title in sight.
    void cascadeKeepsEveryTitleInSight()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        for (const char *open : {"mnuPropertySub0", "mnuFileArrears", "mnuFilePassword"})
            main.runCommand(QLatin1String(open));
        QMdiSubWindow *password = main.mdiArea()->activeSubWindow();
        const QSize passwordSize = password->size();
        main.runCommand(QStringLiteral("mnuWindowSub0"));
        const QList<QMdiSubWindow *> children = main.mdiArea()->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(children.size(), 3);
        for (int i = 1; i < children.size(); ++i) {
            const QMdiSubWindow *below = children.at(i - 1);
            const QMdiSubWindow *above = children.at(i);
            const int title = above->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, above);
            QVERIFY2(above->y() >= below->y() + title && above->x() > below->x(),
                     qPrintable(above->windowTitle() + QStringLiteral(" hides the title of ") + below->windowTitle()));
        }
        QCOMPARE(password->size(), passwordSize);
        QCOMPARE(main.mdiArea()->activeSubWindow(), children.last());
    }

    // A window lying partly outside a small main window is reached by the workspace's scroll bars.
    void smallMainWindowScrollsToItsWindows()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        main.showNormal();
        main.resize(640, 420);
        QCoreApplication::processEvents();
        main.runCommand(QStringLiteral("mnuPropertySub0"));
        QMdiSubWindow *property = main.mdiArea()->activeSubWindow();
        QVERIFY(property);
        QCoreApplication::processEvents();
        QMdiArea *area = main.mdiArea();
        QVERIFY(property->width() > area->viewport()->width() || property->height() > area->viewport()->height());
        const bool wide = property->width() > area->viewport()->width();
        QScrollBar *bar = wide ? area->horizontalScrollBar() : area->verticalScrollBar();
        QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
    }

    // The help pages open centred over the main window and in front of it, not at the corner.
    void helpOpensCentredInFrontOfTheMainWindow()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        HelpPages::setBrowserOpener([](const QUrl &) { return false; });
        main.runCommand(QStringLiteral("mnuHelpSub0"));
        HelpPages::setBrowserOpener(nullptr);
        auto *help = main.findChild<HelpWindow *>();
        QVERIFY(help && help->isVisible());
        const QPoint offCentre = help->frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QVERIFY(help->pos() != QPoint(0, 0));
        QVERIFY(help->windowHandle()->transientParent() == main.windowHandle());
        QTRY_VERIFY(help->isActiveWindow());
    }

    // A report selector opens centred over the main window and in front of it, not at the corner
    // nor behind it.
    void aReportSelectorOpensCentredInFrontOfTheMainWindow()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        LibraryCalls::Suppress_LibraryDialogs(false);
        main.runCommand(QStringLiteral("mnuReportSub9"));
        LibraryCalls::Suppress_LibraryDialogs(true);
        frmReport *selector = frmReport::instance();
        QVERIFY(selector && selector->isVisible());
        const QPoint offCentre = selector->frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QVERIFY(selector->pos() != QPoint(0, 0));
        QVERIFY(selector->windowHandle()->transientParent() == main.windowHandle());
        QTRY_VERIFY(selector->isActiveWindow());
        Report().Close_Reports();
    }
};

TENMORA_TEST(TestWorkspace)
#include "tst_workspace.moc"
