#include "tests/database/DatabaseTestSupport.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/ui/FlexGrid.h"
#include "program/session/frmMDI.h"
#include "program/session/frmOption.h"
#include "program/session/frmPassword.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

const QString LoseQuestion = QStringLiteral("These changes could not be saved. Close and lose them?");

// The company database failing under a workstation: "lost" ends its connection (the file
// closed under the program, the server ending the session); "read-only" answers reads and
// refuses every write.
bool failDatabase(ScreenFixture &f, const QString &backend, const QString &failure)
{
    data::Connection &program = f.connection();
    const bool postgres = backend == QLatin1String("postgresql");
    if (failure == QLatin1String("read-only"))
        return program.execute(postgres ? QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")
                                        : QStringLiteral("PRAGMA query_only = ON"));
    if (!postgres) {
        program.close();
        return true;
    }
    bool ok = false;
    const QVariant pid = program.query(QStringLiteral("SELECT pg_backend_pid() AS [P]"), {}, &ok).field(QStringLiteral("P")).value();
    return ok && f.testConnection().query(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}, &ok).recordCount() == 1
        && ok;
}

// The Bank list's editor from the Options menu, with a new row typed in and not yet written.
frmOption *editorWithNewRow(frmMDI &main)
{
    main.runCommand(QStringLiteral("mnuOptionsBank"));
    frmOption *editor = frmOption::openEditor(optBank);
    if (!editor)
        return nullptr;
    editor->findChild<QPushButton *>(QStringLiteral("qvbAdd"))->click();
    QTest::keyClicks(editor->grid()->editBox(), QStringLiteral("RBC"));
    return editor;
}


// The change of user from the File menu, the signed-on user's name and password typed in and
// not yet confirmed; null when the window did not come.
frmPassword *changeOfUserTyped(ScreenFixture &f)
{
    f.mainWindow().runCommand(QStringLiteral("mnuFileLogin"));
    frmPassword *login = frmPassword::instance();
    if (!login)
        return nullptr;
    QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("txtUser")), f.userId());
    QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("txtPassword")), AccountingTestCompany::password());
    return login;
}

}

// An option editor whose edits could not be written could not be closed, and so the
// program could not end: File > Exit was refused and a change of user kept the old user.
class TestFailingDatabaseExit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void optionEditorClosesAfterTheQuestion_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("way");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *failure : {"lost", "read-only"}) {
                for (const char *way : {"Close", "File > Exit", "close box", "change of user"}) {
                    // A lost database refuses the change of user at its first look-up, before any window.
                    if (QLatin1String(failure) == QLatin1String("lost") && QLatin1String(way) == QLatin1String("change of user"))
                        continue;
                    QTest::addRow("%s %s %s", qPrintable(backend), failure, way)
                        << backend << QString::fromLatin1(failure) << QString::fromLatin1(way);
                }
            }
        }
    }
    void optionEditorClosesAfterTheQuestion()
    {
        QFETCH(QString, backend);
        QFETCH(QString, failure);
        QFETCH(QString, way);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        QPointer<frmOption> editor = editorWithNewRow(main);
        QVERIFY(editor);
        QVERIFY(editor->grid()->hasChanges());
        QVERIFY(failDatabase(f, backend, failure));

        const bool changeOfUser = way == QLatin1String("change of user");
        QPointer<frmPassword> login;
        if (changeOfUser) {
            login = changeOfUserTyped(f);
            QVERIFY(login);
        }
        const auto attempt = [&] {
            f.dialogs().clear();
            if (way == QLatin1String("Close"))
                editor->findChild<QPushButton *>(QStringLiteral("qvbClose"))->click();
            else if (way == QLatin1String("File > Exit"))
                main.runCommand(QStringLiteral("mnuFileExit"));
            else if (way == QLatin1String("close box"))
                main.windowHandle()->close();
            else
                login->findChild<QPushButton *>(QStringLiteral("qvbOK"))->click();
        };

        // No: the editor stays with what was typed, and so does everything else.
        f.dialogs().answer(Dialogs::Answer::Ok);
        f.dialogs().answer(Dialogs::Answer::No);
        attempt();
        QCOMPARE(f.dialogs().titles(), (QStringList{QStringLiteral("Database Error"), QStringLiteral("Options - Bank")}));
        QCOMPARE(f.dialogs().last().text, LoseQuestion);
        QCOMPARE(f.dialogs().last().buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(f.dialogs().last().defaultButton, 2);
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->grid()->cellText(0, 1), QStringLiteral("RBC"));
        QVERIFY(main.isVisible());
        QCOMPARE(f.programEnds(), 0);
        QCOMPARE(g_strLogin, f.userId());

        // Yes: the editor goes without its rows, and what was asked goes on.
        f.dialogs().answer(Dialogs::Answer::Ok);
        f.dialogs().answer(Dialogs::Answer::Yes);
        attempt();
        QCOMPARE(f.dialogs().titles().mid(0, 2), (QStringList{QStringLiteral("Database Error"), QStringLiteral("Options - Bank")}));
        QCOMPARE(f.dialogs().shown().at(1).text, LoseQuestion);
        QTRY_VERIFY(!editor);
        QVERIFY(!frmOption::openEditor(optBank));
        if (way == QLatin1String("File > Exit") || way == QLatin1String("close box")) {
            QCOMPARE(f.programEnds(), 1);
            QCOMPARE(f.dialogs().count(), 2);
        } else if (changeOfUser) {
            // The change itself then cannot stamp the sign-on: the user stays, and the program can end.
            QCOMPARE(f.dialogs().titles().mid(2), QStringList{QStringLiteral("Database Error")});
            QCOMPARE(g_strLogin, f.userId());
            f.dialogs().clear();
            main.runCommand(QStringLiteral("mnuFileExit"));
            QCOMPARE(f.programEnds(), 1);
            QCOMPARE(f.dialogs().count(), 0);
        } else {
            QCOMPARE(f.dialogs().count(), 2);
            QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
            QCOMPARE(f.programEnds(), 0);
        }
        QCOMPARE(scalar(f.testConnection(), QStringLiteral("SELECT COUNT(*) FROM [Bank];")).toInt(), 0);
    }

    // Closing every window brings each to the front in turn. The editor wrote its rows again
    // each time another window came to the front, so File > Exit or a change of user gave a
    // "Database Error" box for every window opened before it, then the question. It is asked
    // its close question in its turn, nothing more: one box of its failed save, then the question.
    void closingEveryWindowAsksTheEditorOnce_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("way");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *way : {"File > Exit", "change of user"})
                QTest::addRow("%s %s", qPrintable(backend), way) << backend << QString::fromLatin1(way);
        }
    }
    void closingEveryWindowAsksTheEditorOnce()
    {
        QFETCH(QString, backend);
        QFETCH(QString, way);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        for (const char *list : {"mnuOptionsLanguage", "mnuOptionsCity", "mnuOptionsArea", "mnuOptionsCountry"})
            main.runCommand(QLatin1String(list));
        QPointer<frmOption> editor = editorWithNewRow(main);
        QVERIFY(editor);
        QVERIFY(editor->grid()->hasChanges());
        QVERIFY(failDatabase(f, backend, QStringLiteral("read-only")));
        QPointer<frmPassword> login;
        if (way == QLatin1String("change of user")) {
            login = changeOfUserTyped(f);
            QVERIFY(login);
        }
        f.dialogs().clear();
        f.dialogs().answer(Dialogs::Answer::Ok);
        f.dialogs().answer(Dialogs::Answer::No);
        if (login)
            login->findChild<QPushButton *>(QStringLiteral("qvbOK"))->click();
        else
            main.runCommand(QStringLiteral("mnuFileExit"));
        QCOMPARE(f.dialogs().titles(), (QStringList{QStringLiteral("Database Error"), QStringLiteral("Options - Bank")}));
        QCOMPARE(f.dialogs().last().text, LoseQuestion);
        QVERIFY(editor);
        QCOMPARE(editor->grid()->cellText(0, 1), QStringLiteral("RBC"));
        QCOMPARE(f.programEnds(), 0);
        QCOMPARE(g_strLogin, f.userId());
    }
};

TENMORA_TEST(TestFailingDatabaseExit)
#include "tst_failingdatabaseexit.moc"
