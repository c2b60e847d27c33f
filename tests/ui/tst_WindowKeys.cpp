/*
 * Sends key presses to shown windows and checks who takes them: the menu bar, the tabs, a button
 * or nobody. Workspace builds the usual scene, a main window with one screen in its MDI area,
 * while the tests of letters and dialogs build their own. A window must be active and the field
 * focused before the first key, because the keys are sent to the focus widget. After a change of
 * page the focus has moved, so the tests ask for it again.
 */
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/WindowKeys.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A main window with a Window menu and, inside it, a screen whose tabs clash with the menus.
struct Workspace
{
    // The screen is complete, with its captions and its disabled parts, before showMdiChild shows
    // it in the main window.
    Workspace()
    {
        main.setCentralWidget(area);
        windowMenu = main.menuBar()->addMenu(QStringLiteral("&Window"));
        windowMenu->addAction(QStringLiteral("&Cascade"));
        main.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        WindowKeys::menuBarFirst(main);
        auto *layout = new QVBoxLayout(form);
        tabs = new QTabWidget(form);
        // W is also the letter of the Window menu, and R sits on the tab disabled below; G and N
        // clash with nothing.
        for (const char *caption : {"&General", "&Wait List", "Offe&rs", "&Notes"}) {
            auto *page = new QWidget;
            new QVBoxLayout(page);
            page->layout()->addWidget(new QLineEdit(page));
            tabs->addTab(page, QLatin1String(caption));
        }
        // Index 2 lies between two enabled tabs, so a step over it shows as a jump from 1 to 3, or
        // from 3 to 1.
        tabs->setTabEnabled(2, false);
        layout->addWidget(tabs);
        greyButton = new QPushButton(QStringLiteral("&Mark"), form);
        greyButton->setEnabled(false);
        layout->addWidget(greyButton);
        main.resize(800, 600);
        main.show();
        FormKit::showMdiChild(*area, form, FormKit::ChildSize::Growing);
    }

    // The central widget belongs to the main window, which deletes it; the area therefore has no
    // parent when it is made.
    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    QMenu *windowMenu = nullptr;
    QWidget *form = new QWidget;
    QTabWidget *tabs = nullptr;
    QPushButton *greyButton = nullptr;
};

}

class TestWindowKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Alt+W opens the Window menu, every time, though a tab of the screen in front has the
    // same letter: the menu bar owns its letters.
    void theMenuBarKeepsItsLetters()
    {
        Workspace w;
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        // The first page holds a single line edit. The wait that follows is needed because the
        // focus may arrive only through the event loop.
        QWidget *field = w.tabs->widget(0)->findChild<QLineEdit *>();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // Each round puts everything back as it was: the popup closed, the menu bar without the
        // focus and the focus in the field. A first opening that left something behind would fail
        // the second round.
        for (int press = 0; press < 3; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), w.windowMenu);
            // The tab captioned with W has index 1, so a 0 here shows that the key did not reach
            // the tabs as well.
            QCOMPARE(w.tabs->currentIndex(), 0);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            // Closing the popup can leave the focus on the menu bar, and a further Escape gives it
            // back to the field.
            if (w.main.menuBar()->hasFocus())
                QTest::keyClick(w.main.menuBar(), Qt::Key_Escape);
            QTRY_COMPARE(QApplication::focusWidget(), field);
        }
    }

    void anAltKeyNothingTakesTypesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("a grey button's letter") << int(Qt::Key_M);
        QTest::newRow("a grey tab's letter") << int(Qt::Key_R);
        QTest::newRow("a letter nothing has") << int(Qt::Key_Q);
        QTest::newRow("a digit") << int(Qt::Key_7);
    }
    // "3000n": the letter of a grey button, a grey tab or of nothing at all is no typing.
    void anAltKeyNothingTakesTypesNothing()
    {
        QFETCH(int, key);
        Workspace w;
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        auto *field = w.tabs->widget(0)->findChild<QLineEdit *>();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("3000"));
        QTest::keyClick(field, Qt::Key(key), Qt::AltModifier);
        // Shift with Alt is tried too, since it would type a capital. An M let through by both
        // presses would leave 3000mM in the field.
        QTest::keyClick(field, Qt::Key(key), Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(field->text(), QStringLiteral("3000"));
        // The key must also do nothing elsewhere: no change of page and no menu opened.
        QCOMPARE(w.tabs->currentIndex(), 0);
        QVERIFY(!QApplication::activePopupWidget());
    }

    // Ctrl+Tab and Ctrl+Shift+Tab step through the enabled tabs instead of the workspace's windows.
    void ctrlTabChangesTabs()
    {
        Workspace w;
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        QWidget *field = w.tabs->widget(0)->findChild<QLineEdit *>();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.tabs->currentIndex(), 1);
        // The field on page 0 is hidden by now, so the key goes to whatever took the focus on the
        // new page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.tabs->currentIndex(), 3); // the disabled tab is passed over
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        // Past the last tab the steps start again at the first: 3 to 0. Going back, 0 leads to 3
        // in the same way.
        QCOMPARE(w.tabs->currentIndex(), 0);
        // Ctrl+Shift+Tab reaches a widget as Key_Backtab, not as Key_Tab with Shift.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.tabs->currentIndex(), 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.tabs->currentIndex(), 1);
        QCOMPARE(w.area->subWindowList().size(), 1);
    }

    void ctrlPageKeysStepThroughPages_data()
    {
        QTest::addColumn<QString>("in");
        QTest::newRow("a box") << QStringLiteral("box");
        QTest::newRow("a grid") << QStringLiteral("grid");
        QTest::newRow("a list") << QStringLiteral("list");
    }
    // Ctrl+PgDown and Ctrl+PgUp step through the enabled pages wherever the focus is: a grid or a
    // list does not take them for its own paging.
    void ctrlPageKeysStepThroughPages()
    {
        QFETCH(QString, in);
        Workspace w;
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        QWidget *page = w.tabs->widget(0);
        // The box is the starting choice; the grid or the list takes its place as the widget that
        // gets the keys.
        QWidget *field = page->findChild<QLineEdit *>();
        if (in == QLatin1String("grid")) {
            // Twenty rows and a current cell away from the edge give the grid paging of its own to
            // do, if it took the key.
            auto *grid = new QTableWidget(20, 3, page);
            grid->setCurrentCell(1, 1);
            field = grid;
        } else if (in == QLatin1String("list")) {
            auto *list = new QTreeWidget(page);
            for (int i = 0; i < 20; ++i)
                list->addTopLevelItem(new QTreeWidgetItem(list, {QString::number(i)}));
            list->setCurrentItem(list->topLevelItem(1));
            field = list;
        }
        page->layout()->addWidget(field);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.tabs->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.tabs->currentIndex(), 3); // the disabled tab is passed over
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.tabs->currentIndex(), 0);
        // Coming back to the first page must return the focus to the same widget, since the next
        // key is sent straight to it.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_PageUp, Qt::ControlModifier);
        // PgUp from the first page goes round to the last, then over the disabled tab to 1.
        QCOMPARE(w.tabs->currentIndex(), 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(w.tabs->currentIndex(), 1);
        QCOMPARE(w.area->subWindowList().size(), 1);
    }

    void tabsTakeAFreeLetter_data()
    {
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("button");
        // Holds the tabs' captions in order, with the button's as an extra last entry where it is
        // checked too. In the first row W belongs to the Window menu, so Wait List gets its a.
        QTest::addColumn<QStringList>("lettered");
        // The menus here: Window and File.
        QTest::newRow("a tab with none takes its first free letter")
            << QStringList{QStringLiteral("&General"), QStringLiteral("Wait List")} << QStringLiteral("&Save")
            << QStringList{QStringLiteral("&General"), QStringLiteral("W&ait List")};
        // W and F are the menus' and A is the button's. Both captions have four free letters, so
        // the first tab goes first and takes i; Files then finds i gone and takes l.
        QTest::newRow("a tab with a menu's letter gives it up")
            << QStringList{QStringLiteral("&Wait List"), QStringLiteral("&Files")} << QStringLiteral("&Add")
            << QStringList{QStringLiteral("Wa&it List"), QStringLiteral("Fi&les")};
        // O is the button's and F the File menu's, so e is the first free letter of Offers.
        QTest::newRow("a tab with a button's letter gives it up")
            << QStringList{QStringLiteral("&Offers"), QStringLiteral("&Notes")} << QStringLiteral("&Open")
            << QStringList{QStringLiteral("Off&ers"), QStringLiteral("&Notes")};
        // The loser looks on in its own caption: O is taken, so Opening gets p.
        QTest::newRow("two tabs of one letter: the first keeps it")
            << QStringList{QStringLiteral("&Other"), QStringLiteral("&Opening")} << QStringLiteral("&Save")
            << QStringList{QStringLiteral("&Other"), QStringLiteral("O&pening")};
        QTest::newRow("a tab with its own letter keeps it")
            << QStringList{QStringLiteral("Oth&er"), QStringLiteral("&Details")} << QStringLiteral("&Save")
            << QStringList{QStringLiteral("Oth&er"), QStringLiteral("&Details")};
        QTest::newRow("every letter taken: none")
            << QStringList{QStringLiteral("&Save"), QStringLiteral("Wi")} << QStringLiteral("&Insert")
            << QStringList{QStringLiteral("&Save"), QStringLiteral("Wi")};
        // Sales could have s, l or e, but Fs only s. Were Sales first, it would take s and leave
        // Fs with none; so Fs takes s and Sales gets l.
        QTest::newRow("the caption with fewest free letters chooses first")
            << QStringList{QStringLiteral("Sales"), QStringLiteral("Fs")} << QStringLiteral("&Add")
            << QStringList{QStringLiteral("Sa&les"), QStringLiteral("F&s")};
        // One more expected caption than there are tabs, so the button's caption is compared as
        // well.
        QTest::newRow("a button with none takes one")
            << QStringList{QStringLiteral("&General")} << QStringLiteral("Refresh")
            << QStringList{QStringLiteral("&General"), QStringLiteral("&Refresh")};
    }
    // A tab that has no letter, or whose letter a menu or another control of its window has, takes
    // the first letter of its caption nobody uses; only the & moves. So does a button with none.
    void tabsTakeAFreeLetter()
    {
        QFETCH(QStringList, tabs);
        QFETCH(QString, button);
        QFETCH(QStringList, lettered);
        QMainWindow main;
        auto *area = new QMdiArea;
        main.setCentralWidget(area);
        main.menuBar()->addMenu(QStringLiteral("&Window"));
        main.menuBar()->addMenu(QStringLiteral("&File"));
        auto *form = new QWidget;
        auto *layout = new QVBoxLayout(form);
        auto *tabWidget = new QTabWidget(form);
        for (const QString &caption : tabs)
            tabWidget->addTab(new QWidget, caption);
        layout->addWidget(tabWidget);
        // A button that has a letter keeps it, so its letter is one the tabs must avoid.
        auto *command = new CommandButton(QStringLiteral("qvbCommand"), button, form);
        layout->addWidget(command);
        main.show();
        // The letters have to be settled when this returns, as the captions are read at once
        // without waiting for events.
        FormKit::showMdiChild(*area, form, FormKit::ChildSize::Growing);
        QStringList after;
        for (int i = 0; i < tabWidget->count(); ++i)
            after << tabWidget->tabText(i);
        // Only a row with the extra entry asks for the button's caption; in the others the lists
        // would differ in length.
        if (lettered.size() > tabs.size())
            after << command->text();
        QCOMPARE(after, lettered);
    }

    // A dialog shown anywhere gets the same keys: its pages a letter each and Ctrl+PgDown, its OK
    // pressed by Enter.
    void aDialogGetsItsKeysAsItIsShown()
    {
        // No menu bar and no MDI area here: showing the dialog must be enough to give it its keys.
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *tabs = new QTabWidget(&dialog);
        auto *box = new QLineEdit;
        // Neither page brings a letter, and K is the button's. Page has 4 letters to choose from
        // and Printer 6, so Page takes P and Printer is left with r.
        tabs->addTab(box, QStringLiteral("Printer"));
        tabs->addTab(new QWidget, QStringLiteral("Page"));
        layout->addWidget(tabs);
        auto *ok = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), &dialog);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // "Page" has fewer free letters: it chooses first.
        QCOMPARE(tabs->tabText(0), QStringLiteral("P&rinter"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("&Page"));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        // The letter just given has to work as a key, not only show in the caption: Alt+R leads
        // back to Printer.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QCOMPARE(tabs->currentIndex(), 0);
        // The focus may land in the box or on the tab bar; Enter must press OK from either.
        QTRY_VERIFY(box->hasFocus() || tabs->tabBar()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Accepted can only come from the button's click, which is connected to accept, and accept
        // also hides the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }
};

TENMORA_TEST(TestWindowKeys)
#include "tst_WindowKeys.moc"
