#include "platform/ui/FormKit.h"
#include "platform/ui/WindowKeys.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A main window with a Window menu and, inside it, a screen whose tabs clash with the menus.
struct Workspace
{
    Workspace()
    {
        main.setCentralWidget(area);
        windowMenu = main.menuBar()->addMenu(QStringLiteral("&Window"));
        windowMenu->addAction(QStringLiteral("&Cascade"));
        main.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        WindowKeys::menuBarFirst(main);
        auto *layout = new QVBoxLayout(form);
        tabs = new QTabWidget(form);
        for (const char *caption : {"&General", "&Wait List", "Offe&rs", "&Notes"}) {
            auto *page = new QWidget;
            new QVBoxLayout(page);
            page->layout()->addWidget(new QLineEdit(page));
            tabs->addTab(page, QLatin1String(caption));
        }
        tabs->setTabEnabled(2, false);
        layout->addWidget(tabs);
        greyButton = new QPushButton(QStringLiteral("&Mark"), form);
        greyButton->setEnabled(false);
        layout->addWidget(greyButton);
        main.resize(800, 600);
        main.show();
        FormKit::showMdiChild(*area, form, FormKit::ChildSize::Growing);
    }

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
        QWidget *field = w.tabs->widget(0)->findChild<QLineEdit *>();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        for (int press = 0; press < 3; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), w.windowMenu);
            QCOMPARE(w.tabs->currentIndex(), 0);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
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
        QTest::keyClick(field, Qt::Key(key), Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(field->text(), QStringLiteral("3000"));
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
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.tabs->currentIndex(), 3); // the disabled tab is passed over
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.tabs->currentIndex(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.tabs->currentIndex(), 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.tabs->currentIndex(), 1);
        QCOMPARE(w.area->subWindowList().size(), 1);
    }
};

TENMORA_TEST(TestWindowKeys)
#include "tst_WindowKeys.moc"
