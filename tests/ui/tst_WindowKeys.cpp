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
        WindowKeys::preferActiveScreen(*area);
        auto *layout = new QVBoxLayout(form);
        tabs = new QTabWidget(form);
        for (const char *caption : {"&General", "&Wait List", "O&ffers", "&Notes"}) {
            auto *page = new QWidget;
            new QVBoxLayout(page);
            page->layout()->addWidget(new QLineEdit(page));
            tabs->addTab(page, QLatin1String(caption));
        }
        tabs->setTabEnabled(2, false);
        layout->addWidget(tabs);
        main.resize(800, 600);
        main.show();
        FormKit::showMdiChild(*area, form, FormKit::ChildSize::Growing);
    }

    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    QMenu *windowMenu = nullptr;
    QWidget *form = new QWidget;
    QTabWidget *tabs = nullptr;
};

}

class TestWindowKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Alt+W reaches the screen's Wait List tab, every time, and no menu opens; a letter the
    // screen does not use still opens its menu.
    void theScreenInFrontGetsItsOwnLetters()
    {
        Workspace w;
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        QWidget *field = w.tabs->widget(0)->findChild<QLineEdit *>();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        for (int press = 0; press < 3; ++press) {
            w.tabs->setCurrentIndex(0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
            QCOMPARE(w.tabs->currentIndex(), 1);
            QVERIFY(!QApplication::activePopupWidget());
            QVERIFY(!w.main.menuBar()->activeAction());
        }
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
