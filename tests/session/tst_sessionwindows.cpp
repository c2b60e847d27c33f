/*
 * Checks how the main window, the password windows, the About box, the sign-on and the help window
 * look and behave when driven by menu commands, keys and mouse. Most tests set up a fixture, open
 * a main window for an already signed-on user through openMain, run a command by its menu name and
 * inspect the window that appears. Dialog boxes are recorded instead of waited for, so a count of
 * zero means that nothing interrupted the user. Size checks compare each widget with the room its
 * text asks for, at the normal and at an enlarged font. Two pieces of application-wide state, the
 * font and the browser opener, are put back after use.
 */
#include "tests/session/SessionFixture.h"

#include "platform/ui/FormKit.h"
#include "program/session/HelpWindow.h"
#include "program/session/MenuTable.h"
#include "program/session/frmAbout.h"
#include "program/session/frmChangePWD.h"
#include "program/session/frmLogin.h"
#include "program/session/frmMDI.h"
#include "program/session/frmPassword.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The ways of leaving a password window. The data tables carry them as int, and the tests cast
// them back before the switch.
enum class Way { Cancel, CloseBox, Escape, CloseAll };

// A main window with a signed-on user, shown and active, as after the sign-on.
frmMDI *openMain(const QString &password = QStringLiteral("OLD-1"))
{
    // Setting these globals takes the place of a sign-on, so the window opens without one.
    g_strLogin = QStringLiteral("TESTER");
    g_strPassword = password;
    g_intUserLevel = 0;
    auto *window = new frmMDI;
    window->Set_Security();
    window->show();
    window->activateWindow();
    // Focus checks work only in an active window. A null result says that activation failed, and
    // callers test for it before going on.
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

// Returns the active window of the workspace. The result is null when the command opens its form
// outside the workspace and nothing else is open there, so callers that may meet this case reach
// the form through frmPassword::instance().
QMdiSubWindow *openPasswordWindow(frmMDI *main, const QString &command)
{
    main->runCommand(command);
    return main->mdiArea()->activeSubWindow();
}

// Width is measured against the preferred size and height against the smaller minimum hint. A
// label that prefers 120 pixels and gets 110 counts as cut, while one that is a little lower than
// preferred does not.
bool showsWholeText(const QWidget *widget)
{
    return widget->width() >= widget->sizeHint().width() && widget->height() >= widget->minimumSizeHint().height();
}

// Every caption of a window, labels, buttons and check boxes, has the room its text needs.
QStringList clippedCaptions(const QWidget &window)
{
    // Gathers the captions instead of stopping at the first, so that a failure message names them
    // all. An empty list means that everything fits.
    QStringList clipped;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        // Hidden widgets are passed over, since their size says nothing about what the user sees.
        if (!widget->isVisible())
            continue;
        const auto *label = qobject_cast<const QLabel *>(widget);
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        // A label that wraps can show its whole text in less than its preferred width, so it is
        // left out, as are empty labels. Buttons are measured in each case, even without text;
        // such a button adds an empty entry, which still makes the list non-empty.
        if ((label && !label->text().isEmpty() && !label->wordWrap()) || button) {
            if (!showsWholeText(widget))
                clipped << (label ? label->text() : button->text());
        }
    }
    return clipped;
}

// Enlarges the application font for as long as the object lives. It has to be made before the
// windows under test so that they are laid out with the new font. The destructor restores the old
// font even when a failed check leaves the test early.
class FontScale
{
public:
    explicit FontScale(qreal factor) : m_font(QApplication::font())
    {
        QApplication::setFont(FormKit::scaledFont(m_font, factor));
    }
    ~FontScale() { QApplication::setFont(m_font); }

private:
    QFont m_font;
};

}

class TestSessionWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. Some openers set below hold
    // references to lists local to a test, so one left in place would point at a list that is
    // gone.
    void cleanup() { HelpPages::setBrowserOpener(nullptr); }

    void passwordWindowsOpenCollapsed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<qreal>("fontScale");
        QTest::newRow("change password") << "mnuFilePassword" << 1.0;
        QTest::newRow("login as different user") << "mnuFileLogin" << 1.0;
        QTest::newRow("change password, larger font") << "mnuFilePassword" << 1.5;
        QTest::newRow("login as different user, larger font") << "mnuFileLogin" << 1.5;
    }
    // They opened as MDI children of about 50 x 15 pixels with nothing visible.
    void passwordWindowsOpenCollapsed()
    {
        QFETCH(QString, command);
        QFETCH(qreal, fontScale);
        // Declared ahead of the fixture, so it is also destroyed after it: the old font returns
        // only once the fixture has been cleaned up.
        FontScale scale(fontScale);
        SessionFixture fixture;
        frmMDI *main = openMain();
        QVERIFY(main);
        QMdiSubWindow *frame = openPasswordWindow(main, command);
        QWidget *form = frmPassword::instance();
        QVERIFY(form);
        // Inside the workspace the frame is the outer window and the one to measure; a form
        // standing alone is its own window.
        QWidget *window = frame ? static_cast<QWidget *>(frame) : form;
        QVERIFY(form->width() >= form->sizeHint().width());
        QVERIFY(form->height() >= form->sizeHint().height());
        // An upper limit, so that a small form does not spread over the workspace: with a
        // preferred width of 300 the window may be at most 450 wide.
        QVERIFY(window->width() <= form->sizeHint().width() * 3 / 2);
        QVERIFY(!window->isMaximized());
        if (frame) {
            // Centred in the client area.
            const QSize area = main->mdiArea()->viewport()->size();
            // In an area 1000 wide, a frame of 400 belongs at x = 300, and 299 to 301 pass. The
            // one pixel of play covers the rounding of odd differences.
            QVERIFY(qAbs(frame->x() - (area.width() - frame->width()) / 2) <= 1);
        } else {
            // The sign-on of another user is no window of the workspace: it stands over the main window.
            QVERIFY(form->isWindow());
            // Both are top-level windows, so both geometries are in screen coordinates and can be
            // compared directly.
            QVERIFY(main->geometry().contains(form->geometry().center()));
        }
        const QStringList clipped = clippedCaptions(*form);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
        for (const QLineEdit *field : form->findChildren<QLineEdit *>()) {
            // A visible entry field needs room for at least ten average characters; hidden fields
            // are not measured.
            if (field->isVisible())
                QVERIFY(field->width() >= field->fontMetrics().averageCharWidth() * 10);
        }
        // Copies of one QIcon share their cache key, so equal keys prove that the window carries
        // the program's icon and not merely one that looks like it.
        QCOMPARE(form->windowIcon().cacheKey(), Icons::program().cacheKey());
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    void changePasswordCannotBeLeft_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << int(Way::Cancel);
        QTest::newRow("close box") << int(Way::CloseBox);
        QTest::newRow("Escape") << int(Way::Escape);
        QTest::newRow("Window > Close All") << int(Way::CloseAll);
    }
    // Each way out raised "The password you entered cannot be used..." (sometimes twice).
    void changePasswordCannotBeLeft()
    {
        QFETCH(int, way);
        SessionFixture fixture;
        frmMDI *main = openMain();
        QVERIFY(main);
        // The QPointer turns null when the sub-window is destroyed. The test waits for that below,
        // so hiding the window would not be enough.
        QPointer<QMdiSubWindow> frame = openPasswordWindow(main, QStringLiteral("mnuFilePassword"));
        QVERIFY(frame);
        auto *old = frame->widget()->findChild<QLineEdit *>(QStringLiteral("txtOld"));
        auto *fresh = frame->widget()->findChild<QLineEdit *>(QStringLiteral("txtNew"));
        QTRY_VERIFY(old->hasFocus());
        QTest::keyClicks(old, QStringLiteral("old-1"));
        QTest::keyClick(old, Qt::Key_Tab);
        // The focus gets here only if the old password was accepted, as a wrong one keeps it in
        // the old field. Small letters were typed for the "OLD-1" given by openMain.
        QTRY_VERIFY(fresh->hasFocus());
        QCOMPARE(fixture.dialogs.count(), 0);
        // An empty new password would be refused if the field's check ran on the way out.
        switch (Way(way)) {
        case Way::Cancel:
            // A simulated mouse click sends press and release events, so the focus handling of a
            // real click takes part, which a direct call of click() would leave out.
            QTest::mouseClick(frame->widget()->findChild<QPushButton *>(QStringLiteral("qvbCancel")), Qt::LeftButton);
            break;
        case Way::CloseBox:
            frame->close();
            break;
        case Way::Escape:
            // The key goes to the field that has the focus, so the form has to react to an Escape
            // that arrives at one of its children.
            QTest::keyClick(fresh, Qt::Key_Escape);
            break;
        case Way::CloseAll:
            main->runCommand(QStringLiteral("mnuWindowSub4"));
            break;
        }
        QTRY_VERIFY(frame.isNull());
        QVERIFY2(fixture.dialogs.count() == 0, qPrintable(fixture.dialogs.titles().join(QStringLiteral(", "))));
        // The form's own record of its instance must be cleared as well, so that the command can
        // open a new one. The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(frmPassword::instance(), static_cast<frmPassword *>(nullptr));
    }

    // There is no row for closing all windows: this dialog stands alone and is not part of the
    // workspace.
    void changePasswordDialogCannotBeLeft_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << int(Way::Cancel);
        QTest::newRow("close box") << int(Way::CloseBox);
        QTest::newRow("Escape") << int(Way::Escape);
    }
    void changePasswordDialogCannotBeLeft()
    {
        QFETCH(int, way);
        TestEnvironment environment;
        ScriptedDialogs dialogs;
        // The same generic password is typed below in small letters. OK would refuse it with a
        // warning, so a check that ran on the way out would show up as a box.
        g_strPassword = QStringLiteral("QTX");
        frmChangePWD dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *fresh = dialog.findChild<QLineEdit *>(QStringLiteral("txtNew"));
        fresh->setFocus();
        QTRY_VERIFY(fresh->hasFocus());
        QTest::keyClicks(fresh, QStringLiteral("qtx"));
        switch (Way(way)) {
        case Way::Cancel:
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("qvbCancel")), Qt::LeftButton);
            break;
        case Way::CloseBox:
            dialog.close();
            break;
        // The table holds three ways, so what is left for this branch is Escape.
        default:
            QTest::keyClick(fresh, Qt::Key_Escape);
            break;
        }
        QTRY_VERIFY(!dialog.isVisible());
        // The result tells leaving apart from accepting; a hidden dialog alone could mean either.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(g_strPassword, QStringLiteral("QTX"));
        g_strPassword.clear();
    }

    // Tab from Old Password jumped to Cancel, past the new-password fields.
    void tabFromOldPasswordJumpedToCancel()
    {
        SessionFixture fixture;
        frmMDI *main = openMain();
        QVERIFY(main);
        QMdiSubWindow *frame = openPasswordWindow(main, QStringLiteral("mnuFilePassword"));
        QWidget *form = frame->widget();
        auto *old = form->findChild<QLineEdit *>(QStringLiteral("txtOld"));
        auto *fresh = form->findChild<QLineEdit *>(QStringLiteral("txtNew"));
        auto *verify = form->findChild<QLineEdit *>(QStringLiteral("txtVerify"));
        auto *ok = form->findChild<QPushButton *>(QStringLiteral("qvbOK"));
        auto *cancel = form->findChild<QPushButton *>(QStringLiteral("qvbCancel"));
        // The form receives its focus through the event loop after it has been opened, so the test
        // waits for it before typing.
        QTRY_VERIFY(old->hasFocus());
        QTest::keyClicks(old, QStringLiteral("OLD-1"));
        QTest::keyClick(old, Qt::Key_Tab);
        // The new fields are opened as the old one is left, and the focus may arrive a little
        // later; hence a retrying check here, where the later steps expect the focus at once.
        QTRY_VERIFY(fresh->hasFocus());
        QTest::keyClicks(fresh, QStringLiteral("NEW-2"));
        QTest::keyClick(fresh, Qt::Key_Tab);
        QVERIFY(verify->hasFocus());
        QTest::keyClicks(verify, QStringLiteral("NEW-2"));
        QTest::keyClick(verify, Qt::Key_Tab);
        // Tab skips disabled widgets, so this also shows that OK has become available now that
        // both new entries agree.
        QVERIFY(ok->hasFocus());
        QTest::keyClick(ok, Qt::Key_Tab);
        QVERIFY(cancel->hasFocus());
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    // A wrong old password: one box, the focus stays, the new fields stay closed.
    void wrongOldPasswordShowsOneBox()
    {
        SessionFixture fixture;
        frmMDI *main = openMain();
        QVERIFY(main);
        QWidget *form = openPasswordWindow(main, QStringLiteral("mnuFilePassword"))->widget();
        auto *old = form->findChild<QLineEdit *>(QStringLiteral("txtOld"));
        QTRY_VERIFY(old->hasFocus());
        QTest::keyClicks(old, QStringLiteral("WRONG"));
        QTest::keyClick(old, Qt::Key_Tab);
        // Leaving the field raises the box. Exactly one means that sending the focus back does not
        // run the check a second time.
        QCOMPARE(fixture.dialogs.count(), 1);
        QCOMPARE(fixture.dialogs.last().title, QStringLiteral("Warning - Invalid Password"));
        QVERIFY(old->hasFocus());
        QVERIFY(!form->findChild<QLineEdit *>(QStringLiteral("txtNew"))->isEnabled());
    }

    void changePasswordDialogTabOrder()
    {
        TestEnvironment environment;
        ScriptedDialogs dialogs;
        frmChangePWD dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *fresh = dialog.findChild<QLineEdit *>(QStringLiteral("txtNew"));
        fresh->setFocus();
        QTest::keyClicks(fresh, QStringLiteral("NEW-2"));
        QTest::keyClick(fresh, Qt::Key_Tab);
        auto *verify = dialog.findChild<QLineEdit *>(QStringLiteral("txtVerify"));
        QVERIFY(verify->hasFocus());
        QTest::keyClicks(verify, QStringLiteral("NEW-2"));
        QTest::keyClick(verify, Qt::Key_Tab);
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("qvbOK"))->hasFocus());
        // The key is sent to whatever holds the focus, which the line above has shown to be OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("qvbCancel"))->hasFocus());
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(dialog.width() >= dialog.sizeHint().width());
        const QStringList clipped = clippedCaptions(dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
        QCOMPARE(dialog.windowIcon().cacheKey(), Icons::program().cacheKey());
    }

    void aboutBoxTextWasCut_data()
    {
        QTest::addColumn<qreal>("fontScale");
        QTest::newRow("default font") << 1.0;
        QTest::newRow("larger font") << 1.5;
    }
    void aboutBoxTextWasCut()
    {
        QFETCH(qreal, fontScale);
        FontScale scale(fontScale);
        SessionFixture fixture;
        frmMDI *main = openMain();
        QVERIFY(main);
        // The box is modal: what it shows is read while it waits, then Escape ends it.
        QStringList clipped;
        qint64 icon = 0;
        bool seen = false;
        // The menu command below does not return until the box is closed. The timer keeps firing
        // inside the box's own event loop, which is the only place where the test can look at it.
        QTimer watch;
        watch.setInterval(5);
        // The timer is also the context object of the connection, so the function cannot be called
        // after the timer is gone. No check macro is used inside it, because a failure there would
        // leave only this function.
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            auto *about = qobject_cast<frmAbout *>(QApplication::activeModalWidget());
            // The box may not be up yet at this tick; the next one, 5 milliseconds later, tries
            // again.
            if (!about || !about->isVisible())
                return;
            // Stopped before anything else, so that no further tick handles the box while Escape
            // is being processed.
            watch.stop();
            seen = true;
            // The findings are copied into variables of the test, as the box is closed by the time
            // they are checked.
            clipped = clippedCaptions(*about);
            icon = about->windowIcon().cacheKey();
            QTest::keyClick(about, Qt::Key_Escape);
        });
        watch.start();
        main->runCommand(QStringLiteral("mnuHelpSub4"));
        // Without this check an About box that never appeared would pass, since the list of cut
        // captions would still be empty.
        QVERIFY(seen);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
        QCOMPARE(icon, Icons::program().cacheKey());
        QCOMPARE(main->mdiArea()->subWindowList().size(), 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void signOnCompanyLabelWasCut_data()
    {
        QTest::addColumn<qreal>("fontScale");
        QTest::newRow("default font") << 1.0;
        QTest::newRow("larger font") << 1.5;
    }
    void signOnCompanyLabelWasCut()
    {
        QFETCH(qreal, fontScale);
        FontScale scale(fontScale);
        SessionFixture fixture;
        fixture.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 0);
        const QString company = fixture.company.companyId();
        // Both settings are stored before the window is made, so that they are in place when it
        // loads and the company label has something to show.
        UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("APchange"), QStringLiteral("1"));
        UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("APcompany"), company);
        auto *login = new frmLogin;
        login->Form_Load();
        login->show();
        QVERIFY(QTest::qWaitForWindowExposed(login));
        auto *shown = login->findChild<QLabel *>(QStringLiteral("lblAccpac"));
        QVERIFY(shown->isVisible());
        // The label shows the company identifier without the blanks it may carry at its ends.
        QCOMPARE(shown->text(), company.trimmed());
        const QStringList clipped = clippedCaptions(*login);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
        QVERIFY(login->width() >= login->sizeHint().width());
        QCOMPARE(login->windowIcon().cacheKey(), Icons::program().cacheKey());
        // Escape leaves the sign-on as Exit does.
        QTest::keyClick(login, Qt::Key_Escape);
        QCOMPARE(fixture.programEnds, 1);
    }

    // Ctrl+F4 closed nothing.
    void ctrlF4ClosedNothing()
    {
        SessionFixture fixture;
        // The option list opened below works on an open connection, so this is set up before the
        // main window.
        QVERIFY(fixture.connect());
        frmMDI *main = openMain();
        QVERIFY(main);
        // About is a modal box, not a window of the workspace: an option list stays behind instead.
        main->runCommand(QStringLiteral("mnuOptionsCountry"));
        QPointer<QMdiSubWindow> behind = main->mdiArea()->activeSubWindow();
        QVERIFY(behind);
        openPasswordWindow(main, QStringLiteral("mnuFilePassword"));
        // Two windows are open before the key is pressed, so the test can tell closing the active
        // one from closing everything.
        QCOMPARE(main->mdiArea()->subWindowList().size(), 2);
        QWidget *focus = QApplication::focusWidget();
        // The key goes to the widget that has the focus, as it would for a user, and to the main
        // window if none has it.
        QTest::keySequence(focus ? focus : main, QKeySequence(Qt::CTRL | Qt::Key_F4));
        QTRY_COMPARE(main->mdiArea()->subWindowList().size(), 1);
        // The remaining window must be the one that was behind: the key closes the password window
        // and nothing else.
        QCOMPARE(main->mdiArea()->subWindowList().first(), behind.data());
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    void openFormsMaximized_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("followsSetting");
        QTest::addColumn<bool>("maximised");
        // A screen opens maximised only when the menu item is checked and the screen follows the
        // setting; each of the other two rows drops one of these conditions.
        QTest::newRow("record screen, checked") << true << true << true;
        QTest::newRow("record screen, not checked") << false << true << false;
        QTest::newRow("other screen, checked") << true << false << false;
    }
    // Checking "Open Forms Maximized" changed nothing.
    void openFormsMaximized()
    {
        QFETCH(bool, checked);
        QFETCH(bool, followsSetting);
        QFETCH(bool, maximised);
        SessionFixture fixture;
        frmMDI *main = openMain();
        QVERIFY(main);
        // The mark is set before the screen is shown, because the state of the frame is settled by
        // the time showChild returns it.
        main->action(QStringLiteral("mnuFileMax"))->setChecked(checked);
        auto *screen = new QWidget;
        auto *layout = new QVBoxLayout(screen);
        layout->addWidget(new QLabel(QStringLiteral("Properties")));
        QMdiSubWindow *frame = main->showChild(screen, FormKit::ChildSize::Growing, followsSetting);
        QCOMPARE(frame->isMaximized(), maximised);
        QCOMPARE(frame->windowIcon().cacheKey(), Icons::program().cacheKey());
    }

    // The toolbar showed grey letter discs: its pictures come from the theme or the bundled set.
    void toolbarShowedLetterDiscs()
    {
        SessionFixture fixture;
        frmMDI *main = openMain();
        QVERIFY(main);
        QCOMPARE(main->windowIcon().cacheKey(), Icons::program().cacheKey());
        // The order counts: the names stand in the order of the toolbar's buttons, and the loop
        // below pairs them by position.
        const QStringList names = {QStringLiteral("go-home"), QStringLiteral("user-home"), QStringLiteral("contact-new"),
                                   QStringLiteral("system-users"), QStringLiteral("go-jump"), QStringLiteral("document-send"),
                                   QStringLiteral("x-office-calendar"), QStringLiteral("x-office-spreadsheet"),
                                   QStringLiteral("accessories-calculator")};
        QStringList tips;
        int picture = 0;
        for (QAction *action : main->toolbar()->actions()) {
            // Separators have no picture, so they are skipped without moving on in the list of
            // names.
            if (action->isSeparator())
                continue;
            tips << action->toolTip();
            // The pixels are compared at one fixed size, since two icons fetched separately need
            // not share a cache key even if they show the same drawing.
            const QImage shown = action->icon().pixmap(32, 32).toImage();
            QCOMPARE(shown, Icons::themed(names.at(picture++)).pixmap(32, 32).toImage());
        }
        // Comparing the whole list fixes the wording, the order and the number of buttons: nine
        // tips for nine names. A missing button, which the loop alone would let pass, fails here.
        QCOMPARE(tips, (QStringList{QStringLiteral("Properties"), QStringLiteral("Units"), QStringLiteral("Applicants"),
                                    QStringLiteral("Tenants"), QStringLiteral("Move a tenant to a different unit."),
                                    QStringLiteral("Offers"), QStringLiteral("Rents"), QStringLiteral("Charges"),
                                    QStringLiteral("Payments")}));
    }

    // Every picture name the screens ask the theme for has a drawing of its own in the program.
    void everyThemedNameHasABundledDrawing_data()
    {
        QTest::addColumn<QString>("name");
        // Each name becomes a row of its own, so a failure says which drawing is at fault. A name
        // added to this list needs a drawing of the same name in the resources.
        for (const char *name :
             {"document-new", "document-save", "document-open", "document-send", "edit-find", "edit-delete", "printer",
              "help-about", "help-contents", "system-users", "contact-new", "go-next", "go-previous", "go-first",
              "go-last", "go-up", "go-down", "go-home", "go-jump", "user-home", "window-close", "application-exit",
              "preferences-system", "view-refresh", "x-office-address-book", "x-office-calendar", "x-office-spreadsheet",
              "accessories-calculator", "folder", "folder-open", "text-x-generic", "emblem-default", "emblem-important",
              "process-stop", "dialog-warning", "dialog-password"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyThemedNameHasABundledDrawing()
    {
        QFETCH(QString, name);
        // The leading colon makes this a path inside the resources built into the program;
        // "go-home" leads to the file go-home.svg there.
        const QString file = QStringLiteral(":/tenmora/icons/%1.svg").arg(name);
        QVERIFY(QFile::exists(file));
        // Existing is not enough: a pixmap that is not null shows that the drawing can be read and
        // rendered.
        QVERIFY(!QIcon(file).pixmap(22, 22).isNull());
        QVERIFY(!Icons::themed(name).isNull());
    }

    // The Help page gives each key of the menus as the menu has it; the Arrears list's key
    // once read Ctrl+A, which selects all in a box.
    void helpGivesTheMenuKeys_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        // The rows come from the program's own menu table, so a changed key or caption fails here
        // until the Help page follows.
        for (const MenuCommand &command : Menu_Commands()) {
            // An empty shortcut starts with the terminating zero, and a command of that kind gets
            // no row.
            if (*command.shortcut)
                QTest::newRow(command.name) << QString::fromLatin1(command.caption).remove(QLatin1Char('&'))
                                            << QString::fromLatin1(command.shortcut);
        }
    }
    void helpGivesTheMenuKeys()
    {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        // The page is read from the source tree, so the test run has to set TENMORA_SOURCE_DIR;
        // without it the path is relative to the working directory.
        QFile page(QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Help/Tenmora Help.htm")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        // Both texts are escaped because the plus sign in a key would otherwise act as a repeat.
        // Other words may precede the caption, but it must begin at a word boundary and end the
        // item. For a key Ctrl+R and a caption Rents, "Lists, Rents" after the key matches, while
        // "Lists, Currents" does not.
        const QRegularExpression item(QStringLiteral("<li><b>%1</b>: [^<]*\\b%2</li>")
                                          .arg(QRegularExpression::escape(key), QRegularExpression::escape(caption)));
        QVERIFY2(text.contains(item), qPrintable(key + QLatin1Char(' ') + caption));
        QVERIFY(!text.contains(QLatin1String("Ctrl+A")));
    }

    // The website item has no page on disk to fall back on and is tested separately below.
    void helpItemsFailedWithoutABrowser_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("Contents") << "mnuHelpSub0" << "Tenmora Help";
        QTest::newRow("Read Me") << "mnuHelpSub2" << "Read Me - Tenmora";
    }
    // All three Help items failed where no browser is installed; the pages now open in the
    // program's own help window.
    void helpItemsFailedWithoutABrowser()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        SessionFixture fixture;
        QList<QUrl> asked;
        // Returning false tells the caller that no browser took the page; the address is noted so
        // that it can be compared with what the help window shows.
        HelpPages::setBrowserOpener([&asked](const QUrl &url) {
            asked << url;
            return false;
        });
        frmMDI *main = openMain();
        QVERIFY(main);
        main->runCommand(command);
        // A browser is asked first, and only once, before the program's own window steps in.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().isLocalFile());
        HelpWindow *help = HelpWindow::instance(main);
        QVERIFY(help->isVisible());
        // The help window must show the very page that the browser was offered.
        QCOMPARE(help->browser()->source(), asked.first());
        QVERIFY(help->windowTitle().startsWith(title));
        QCOMPARE(help->windowIcon().cacheKey(), Icons::program().cacheKey());
        QCOMPARE(fixture.dialogs.count(), 0);
        QVERIFY(main->action(QStringLiteral("mnuHelpSub2"))->isEnabled());
        help->close();
    }

    void websiteWithoutABrowserSaysSoInPlainWords()
    {
        SessionFixture fixture;
        HelpPages::setBrowserOpener([](const QUrl &) { return false; });
        frmMDI *main = openMain();
        QVERIFY(main);
        main->runCommand(QStringLiteral("mnuHelpSub1"));
        // A web address cannot be shown in the help window, so a box appears instead.
        QCOMPARE(fixture.dialogs.count(), 1);
        const QString text = fixture.dialogs.last().text;
        QVERIFY(text.contains(QStringLiteral("No web browser")));
        QVERIFY(text.contains(QStringLiteral("https://www.vantrel.com/")));
        // The message is meant for users: the name of a window class or the word "Error" must not
        // appear in it.
        QVERIFY(!text.contains(QStringLiteral("frmMDI")));
        QVERIFY(!text.contains(QStringLiteral("Error")));
    }

    void aBrowserGetsThePagesWhereThereIsOne()
    {
        SessionFixture fixture;
        QList<QUrl> opened;
        HelpPages::setBrowserOpener([&opened](const QUrl &url) {
            opened << url;
            // Returning true means that the browser took the page, so no help window and no box
            // may follow.
            return true;
        });
        frmMDI *main = openMain();
        QVERIFY(main);
        main->runCommand(QStringLiteral("mnuHelpSub0"));
        main->runCommand(QStringLiteral("mnuHelpSub1"));
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened.at(0).toLocalFile().endsWith(QStringLiteral("Help/Tenmora Help.htm")));
        QCOMPARE(opened.at(1), QUrl(QStringLiteral("https://www.vantrel.com/")));
        // instance() hands out the window even if nothing has been shown in it, so visibility is
        // what has to be asked.
        QVERIFY(!HelpWindow::instance(main)->isVisible());
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    void helpWindowFollowsLinksBackForwardAndHome()
    {
        TestEnvironment environment;
        ScriptedDialogs dialogs;
        QTemporaryDir folder;
        QFile first(folder.filePath(QStringLiteral("first.htm")));
        QVERIFY(first.open(QIODevice::WriteOnly));
        // The first page has one link to a neighbouring file and one to the web, so both kinds of
        // link can be followed from it.
        first.write("<html><head><title>First</title></head><body><a href=\"second.htm\">on</a>"
                    "<a href=\"https://example.org/\">out</a></body></html>");
        first.close();
        QFile second(folder.filePath(QStringLiteral("second.htm")));
        QVERIFY(second.open(QIODevice::WriteOnly));
        second.write("<html><head><title>Second</title></head><body>two</body></html>");
        second.close();
        HelpPages::setBrowserOpener([](const QUrl &) { return false; });

        QCOMPARE(HelpPages::open(first.fileName(), nullptr), HelpPages::Shown::HelpWindow);
        HelpWindow *help = HelpWindow::instance(nullptr);
        auto *back = help->findChild<QToolButton *>(QStringLiteral("tlbBack"));
        auto *forward = help->findChild<QToolButton *>(QStringLiteral("tlbForward"));
        auto *home = help->findChild<QToolButton *>(QStringLiteral("tlbHome"));
        QVERIFY(!back->isEnabled());
        // The signal is emitted directly in place of a click. The address is relative, so the
        // window has to resolve it against the folder of the page it is showing.
        Q_EMIT help->browser()->anchorClicked(QUrl(QStringLiteral("second.htm")));
        QCOMPARE(help->windowTitle(), QStringLiteral("Second"));
        QVERIFY(back->isEnabled());
        // The history runs First, Second. Going back shows First and makes Forward available,
        // which leads to Second again.
        back->click();
        QCOMPARE(help->windowTitle(), QStringLiteral("First"));
        QVERIFY(forward->isEnabled());
        forward->click();
        QCOMPARE(help->windowTitle(), QStringLiteral("Second"));
        // Home returns to the page that was first opened, here from Second to First.
        home->click();
        QCOMPARE(help->windowTitle(), QStringLiteral("First"));
        // A web link is offered to the browser, which the opener set above refuses. One box
        // appears, and it names the address so that the user does not lose it.
        Q_EMIT help->browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.contains(QStringLiteral("https://example.org/")));
        // A file that does not exist is reported through the return value, which keeps this case
        // apart from a page shown in the window.
        QCOMPARE(HelpPages::open(folder.filePath(QStringLiteral("missing.htm")), nullptr), HelpPages::Shown::Missing);
        // The window was made without a parent that would delete it, so the test does so itself.
        delete help;
    }
};

TENMORA_TEST(TestSessionWindows)
#include "tst_sessionwindows.moc"
