#include "tests/properties/PropertyTestSupport.h"
#include "tests/saves/EditedScreens.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/session/frmMDI.h"
#include "program/session/frmPassword.h"
#include "tests/support/AccountingTestCompany.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using edited::Screen;

namespace {

// Where the closing starts: the screen's own ways, then the main window's.
enum class Way { CloseBox, CloseButton, WorkspaceClose, FileExit, CloseAll, ChangeOfUser };

const char *wayName(Way way)
{
    switch (way) {
    case Way::CloseBox: return "close box";
    case Way::CloseButton: return "Close button";
    case Way::WorkspaceClose: return "workspace close";
    case Way::FileExit: return "File > Exit";
    case Way::CloseAll: return "Close All";
    case Way::ChangeOfUser: return "change of user";
    }
    return "";
}

const char *answerName(Dialogs::Answer answer)
{
    return answer == Dialogs::Answer::Yes ? "Yes" : answer == Dialogs::Answer::No ? "No" : "Cancel";
}

void close(ScreenFixture &f, QMdiSubWindow *frame, QWidget *screen, Way way)
{
    frmMDI &main = f.mainWindow();
    switch (way) {
    case Way::CloseBox:
        frame->close();
        break;
    case Way::CloseButton:
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("qvbClose")), Qt::LeftButton);
        break;
    case Way::WorkspaceClose:
        main.mdiArea()->closeActiveSubWindow();
        break;
    case Way::FileExit:
        main.runCommand(QStringLiteral("mnuFileExit"));
        break;
    case Way::CloseAll:
        main.runCommand(QStringLiteral("mnuWindowSub4"));
        break;
    case Way::ChangeOfUser:
        // The signed-on user signs on again from the File menu's window.
        main.runCommand(QStringLiteral("mnuFileLogin"));
        if (frmPassword *login = frmPassword::instance()) {
            QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("txtUser")), f.userId());
            QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("txtPassword")),
                             AccountingTestCompany::password());
            QTest::mouseClick(login->findChild<QAbstractButton *>(QStringLiteral("qvbOK")), Qt::LeftButton);
        }
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class TestCloseQuestion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A screen with an unsaved edit asks its close question once, however it is closed: No
    // closes it and writes nothing, Cancel keeps it with the edit, Yes saves and closes it.
    void theCloseQuestionIsAskedOnce_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("answer");
        for (const QString &backend : TestDatabase::backends()) {
            for (Screen screen : {Screen::Tenant, Screen::ApplicantName}) {
                for (Way way : {Way::CloseBox, Way::CloseButton, Way::WorkspaceClose, Way::FileExit, Way::CloseAll,
                                Way::ChangeOfUser}) {
                    for (Dialogs::Answer answer : {Dialogs::Answer::Yes, Dialogs::Answer::No, Dialogs::Answer::Cancel})
                        QTest::addRow("%s, %s, %s, %s", qPrintable(backend), edited::name(screen), wayName(way),
                                      answerName(answer))
                            << backend << int(screen) << int(way) << int(answer);
                }
            }
        }
    }
    void theCloseQuestionIsAskedOnce()
    {
        QFETCH(QString, backend);
        QFETCH(int, screen);
        QFETCH(int, way);
        QFETCH(int, answer);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        edited::Entry e = edited::make(f, Screen(screen));
        QVERIFY2(e.screen, qPrintable(f.dialogs().texts().join(QLatin1Char('|'))));
        const QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(e.screen->parentWidget());
        QVERIFY(frame);
        // Whatever a second question would be asked, it is answered Yes.
        f.dialogs().answer(Dialogs::Answer(answer));
        f.dialogs().answer(Dialogs::Answer::Yes);

        close(f, frame, e.screen, Way(way));

        QCOMPARE(f.dialogs().titles(), QStringList{e.question});
        QCOMPARE(f.dialogs().last().buttons, Dialogs::Buttons::YesNoCancel);
        QCOMPARE(e.stored(), Dialogs::Answer(answer) == Dialogs::Answer::Yes ? e.typed : e.before);
        const bool kept = Dialogs::Answer(answer) == Dialogs::Answer::Cancel;
        QCOMPARE(bool(e.screen), kept);
        if (kept) {
            QVERIFY(frame->isVisible());
            QCOMPARE(f.mainWindow().mdiArea()->activeSubWindow(), frame.data());
        }
        const bool programEnds = Way(way) == Way::FileExit && !kept;
        QCOMPARE(f.programEnds(), programEnds ? 1 : 0);
    }

    // A Save refused by a box (a date typed as a word), then the screen closed from the main
    // window (File > Exit, Close All, the workspace's close of the active window, a change of
    // user) or its own frame: the question comes once; No closes the screen and writes nothing, Yes meets the
    // same refusal and keeps the screen and the program open, as Cancel does.
    void afterARefusedSaveTheMainWindowAsksOnce_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("answer");
        for (const QString &backend : TestDatabase::backends()) {
            for (Way way : {Way::FileExit, Way::CloseAll, Way::WorkspaceClose, Way::CloseBox, Way::CloseButton,
                            Way::ChangeOfUser}) {
                for (Dialogs::Answer answer : {Dialogs::Answer::Yes, Dialogs::Answer::No, Dialogs::Answer::Cancel})
                    QTest::addRow("%s, %s, %s", qPrintable(backend), wayName(way), answerName(answer))
                        << backend << int(way) << int(answer);
            }
        }
    }
    void afterARefusedSaveTheMainWindowAsksOnce()
    {
        QFETCH(QString, backend);
        QFETCH(int, way);
        QFETCH(int, answer);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        edited::Entry e = edited::make(f, Screen::Tenant);
        QVERIFY(e.screen);
        const QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(e.screen->parentWidget());
        QWidget *date = e.screen->findChild<QWidget *>(QStringLiteral("eqeTenDate"));
        proptest::type(date, QStringLiteral("Quinn"));
        QTest::mouseClick(e.screen->findChild<QAbstractButton *>(QStringLiteral("qvbSave")), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!f.dialogs().titles().isEmpty());
        QCOMPARE(f.dialogs().titles(), QStringList(f.dialogs().count(), QStringLiteral("Invalid Date")));
        QCOMPARE(e.stored(), e.before);
        QCOMPARE(QApplication::focusWidget(), date);
        f.dialogs().clear();

        // The change of user's window stands over the main window, not in the screen's place: the
        // screen asks nothing until the user signs on.
        const bool changeOfUser = Way(way) == Way::ChangeOfUser;
        f.dialogs().answer(Dialogs::Answer(answer));
        f.dialogs().answer(Dialogs::Answer::Ok);
        f.dialogs().answer(Dialogs::Answer::Yes);
        close(f, frame, e.screen, Way(way));

        const bool yes = Dialogs::Answer(answer) == Dialogs::Answer::Yes;
        QStringList asked{e.question};
        if (yes)
            asked << QStringLiteral("Invalid Date");
        QCOMPARE(f.dialogs().titles(), asked);
        QCOMPARE(e.stored(), e.before);
        const bool closed = Dialogs::Answer(answer) == Dialogs::Answer::No;
        QCOMPARE(!e.screen, closed);
        if (!closed)
            QVERIFY(frame && frame->isVisible());
        QCOMPARE(f.programEnds(), closed && Way(way) == Way::FileExit ? 1 : 0);
        // A screen kept open keeps the user it was opened by.
        if (changeOfUser)
            QCOMPARE(frmPassword::instance() == nullptr, closed);
    }
};

TENMORA_TEST(TestCloseQuestion)
#include "tst_CloseQuestion.moc"
