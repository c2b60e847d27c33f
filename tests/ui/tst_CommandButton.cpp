/*
 * Checks a push button that copies its tooltip to its status tip, takes its object name from the
 * constructor and looks flat for some of its numeric types. The status bar test needs a shown
 * window, since the tip travels by mouse events from the button up to the main window.
 */
#include "platform/ui/CommandButton.h"
#include "tests/support/TestRegistry.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

class TestCommandButton : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pointingAtAButtonShowsItsTooltipInTheStatusBar()
    {
        QMainWindow main;
        auto *central = new QWidget;
        main.setCentralWidget(central);
        auto *save = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), central);
        save->setGeometry(20, 20, 80, 25);
        auto *close = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), central);
        close->setGeometry(120, 20, 80, 25);
        save->setToolTip(QStringLiteral("Save the changes"));
        // The first call creates the status bar; without one the main window has nowhere to show
        // the tip.
        main.statusBar();
        main.resize(300, 200);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        QCOMPARE(save->statusTip(), QStringLiteral("Save the changes"));
        // Starts on bare ground, outside both buttons, so that the next move enters the button.
        QTest::mouseMove(central, QPoint(5, 5));
        QTest::mouseMove(save);
        QTRY_COMPARE(main.statusBar()->currentMessage(), QStringLiteral("Save the changes"));
        QTest::mouseMove(close);
        // The second button has no tooltip, so pointing at it must clear the message.
        QTRY_COMPARE(main.statusBar()->currentMessage(), QString());
    }

    void clickDrivesTheScreen()
    {
        CommandButton ok(QStringLiteral("qvbOK"), QStringLiteral("OK"));
        QCOMPARE(ok.objectName(), QStringLiteral("qvbOK"));
        QSignalSpy clicked(&ok, &QPushButton::clicked);
        QTest::mouseClick(&ok, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void visualStyleTypesLookFlat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("flat");
        QTest::newRow("command") << 2 << false;
        QTest::newRow("command, visual style") << 3 << true;
        QTest::newRow("finder") << 7 << false;
        QTest::newRow("finder, visual style") << 9 << true;
    }
    void visualStyleTypesLookFlat()
    {
        QFETCH(int, type);
        CommandButton button;
        button.setButtonType(type);
        QTEST(button.isFlat(), "flat");
        // Going back to a plain type must clear the flat look, not just leave it as set.
        button.setButtonType(CommandButton::Command);
        QVERIFY(!button.isFlat());
    }
};

TENMORA_TEST(TestCommandButton)
#include "tst_CommandButton.moc"
