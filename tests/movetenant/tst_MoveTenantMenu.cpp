/*
 * Runs the main window once per user level and counts the move screens inside its MDI area. The
 * toolbar button opens the first, the menu command must then reuse it, and closing all subwindows
 * must bring the count back to 0.
 */
#include "tests/session/SessionFixture.h"
#include "tests/support/TestRegistry.h"

#include "program/session/frmMDI.h"
#include "program/tenants/frmMoveTenant.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QTest>

class TestMoveTenantMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every user level reaches the one move screen from the Tenants menu and the toolbar.
    void everyLevelOpensTheOneMoveScreen_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("administrator") << 0;
        QTest::newRow("power user") << 1;
        QTest::newRow("standard user") << 2;
    }
    void everyLevelOpensTheOneMoveScreen()
    {
        QFETCH(int, level);
        SessionFixture f;
        if (!f.database.isValid())
            QFAIL(qPrintable(f.database.problem()));
        QVERIFY(f.connect());
        // Set before MDIForm_Load, so the window loads under this row's level.
        g_intUserLevel = level;
        auto *main = new frmMDI;
        main->MDIForm_Load();
        main->show();
        QAction *item = main->action(QStringLiteral("mnuTenantSub10"));
        QVERIFY(item->isVisible());
        QVERIFY(item->isEnabled());
        QCOMPARE(item->text(), QStringLiteral("Move A Tenant"));
        main->tlbMDI_ButtonClick(QStringLiteral("Move"));
        QCOMPARE(main->mdiArea()->findChildren<tenants::frmMoveTenant *>().size(), 1);
        // The screen from the toolbar is still open here, so a second instance would make the
        // count 2.
        main->runCommand(QStringLiteral("mnuTenantSub10"));
        QCOMPARE(main->mdiArea()->findChildren<tenants::frmMoveTenant *>().size(), 1);
        main->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        // processEvents() alone may leave deferred deletions pending, and a closed screen awaiting
        // deletion would still be counted as a child.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(main->mdiArea()->findChildren<tenants::frmMoveTenant *>().size(), 0);
        // Deleted by hand while the fixture f, destroyed at scope end, still exists.
        delete main;
    }
};

TENMORA_TEST(TestMoveTenantMenu)
#include "tst_MoveTenantMenu.moc"
