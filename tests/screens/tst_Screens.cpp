#include "tests/screens/KeyboardWalk.h"
#include "tests/screens/ScreenChecks.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/ScreenFont.h"
#include "tests/screens/ScreenTable.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include "platform/ui/WindowKeys.h"
#include "program/session/frmMDI.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <functional>

namespace {

ScreenChecks::Sizing sizing(int traits)
{
    if (traits & Maximised)
        return ScreenChecks::Sizing::Maximised;
    return (traits & GrowsWithContent) ? ScreenChecks::Sizing::GrowsWithContent : ScreenChecks::Sizing::FixedContent;
}

// With TENMORA_SCREENSHOTS naming a folder, each window is saved there as a picture for a person to look at.
void saveScreenshot(QWidget &window, const QString &name, double scale)
{
    const QString folder = qEnvironmentVariable("TENMORA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString file = QStringLiteral("%1-%2x.png").arg(QString(name).replace(QLatin1Char(' '), QLatin1Char('-'))).arg(scale);
    if (!window.grab().save(QDir(folder).filePath(file)))
        qWarning("could not save %s", qPrintable(file));
}

// A row a window of the screen table (of the workspace only, if asked).
void windowRows(bool workspaceOnly)
{
    QTest::addColumn<int>("row");
    const std::vector<ScreenRow> &table = screenTable();
    for (int row = 0; row < int(table.size()); ++row) {
        if (!workspaceOnly || (table.at(row).traits & InWorkspace))
            QTest::addRow("%s", qPrintable(table.at(row).name)) << row;
    }
}

// Fails with every fault named.
void verdict(const ScreenRow &screen, const QStringList &faults)
{
    const QByteArray report = QString(screen.name + QStringLiteral(":\n    ") + faults.join(QStringLiteral("\n    "))).toUtf8();
    QVERIFY2(faults.isEmpty(), report.constData());
}

// Opens the row's window on a workstation of its own and fails with every fault `check` finds in it.
void checkWindow(int row, const std::function<QStringList(ScreenFixture &, const OpenedScreen &)> &check)
{
    const ScreenRow &screen = screenTable().at(row);
    ScreenFixture fixture;
    QVERIFY2(fixture.problem().isEmpty(), qPrintable(fixture.problem()));
    QStringList faults;
    bool opened = false;
    screen.open(fixture, [&](const OpenedScreen &o) {
        opened = o.form != nullptr;
        if (opened)
            faults = check(fixture, o);
    });
    QVERIFY2(opened, qPrintable(QString(screen.name + QStringLiteral(" did not open"))));
    verdict(screen, faults);
}

}

class TestScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("scale");
        const std::vector<ScreenRow> &table = screenTable();
        for (int row = 0; row < int(table.size()); ++row) {
            for (double scale : {1.0, 1.5})
                QTest::addRow("%s at %gx", qPrintable(table.at(row).name), scale) << row << scale;
        }
    }
    // No clipped text, no overlapping controls, the size the window is meant to have.
    void layout()
    {
        QFETCH(int, row);
        QFETCH(double, scale);
        const ScreenRow &screen = screenTable().at(row);
        ScreenFont font(scale);
        ScreenFixture fixture;
        QVERIFY2(fixture.problem().isEmpty(), qPrintable(fixture.problem()));
        QStringList faults;
        bool opened = false;
        screen.open(fixture, [&](const OpenedScreen &o) {
            opened = o.form != nullptr;
            if (!opened)
                return;
            faults << ScreenChecks::clippedText(*o.form) << ScreenChecks::overlappingControls(*o.form)
                   << ScreenChecks::windowSize(*o.window, sizing(screen.traits));
            // Its row must say so, for the check of windows opened over a maximised one.
            if (qobject_cast<QMdiSubWindow *>(o.window) && !(screen.traits & InWorkspace))
                faults << screen.name + QStringLiteral(" opens in the workspace, its row is not marked InWorkspace");
            saveScreenshot(*o.window, screen.name, scale);
        });
        QVERIFY2(opened, qPrintable(QString(screen.name + QStringLiteral(" did not open"))));
        verdict(screen, faults);
    }

    void formRules_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("lengths");
        const std::vector<ScreenRow> &table = screenTable();
        for (int row = 0; row < int(table.size()); ++row) {
            QTest::addRow("%s: text lengths", qPrintable(table.at(row).name)) << row << true;
            QTest::addRow("%s: mnemonics", qPrintable(table.at(row).name)) << row << false;
        }
    }
    // No text box takes more than it can store (a box kept in a column has the column's
    // length), and no two controls of a window answer the same Alt+letter at once.
    void formRules()
    {
        QFETCH(int, row);
        QFETCH(bool, lengths);
        checkWindow(row, [lengths](ScreenFixture &, const OpenedScreen &o) {
            return lengths ? ScreenChecks::unlimitedTextBoxes(*o.form) : ScreenChecks::clashingMnemonics(*o.form);
        });
    }

    void menuLetters_data()
    {
        windowRows(true);
    }
    // A window of the workspace leaves the menu bar its Alt letters: no tab, button, group or
    // labelled box of it has a menu's letter, shown or not.
    void menuLetters()
    {
        QFETCH(int, row);
        checkWindow(row, [](ScreenFixture &fixture, const OpenedScreen &o) {
            const QList<QKeySequence> taken = WindowKeys::menuLetters(*fixture.mainWindow().menuBar());
            if (taken.isEmpty())
                return QStringList{QStringLiteral("the main window's menus have no letters")};
            return WindowKeys::sharedLetters(*o.form, taken);
        });
    }

    void lettersOnce_data()
    {
        windowRows(false);
    }
    // No letter twice among a window's menus, tabs and buttons, a letter for every page that has
    // one free, and a dialog's OK answering Enter and a letter of its own.
    void lettersOnce()
    {
        QFETCH(int, row);
        const bool inWorkspace = screenTable().at(row).traits & InWorkspace;
        checkWindow(row, [inWorkspace](ScreenFixture &fixture, const OpenedScreen &o) {
            // The workspace's windows share the main window's menu bar; a window may have its own.
            const QMenuBar *bar = inWorkspace ? fixture.mainWindow().menuBar() : o.window->findChild<QMenuBar *>();
            return keywalk::letters(*o.form, bar ? WindowKeys::menuLetters(*bar) : QList<QKeySequence>());
        });
    }

    void overMaximised_data()
    {
        windowRows(true);
    }
    // Opened while another window of the workspace is maximised, a window opens maximised and whole.
    void overMaximised()
    {
        QFETCH(int, row);
        const ScreenRow &screen = screenTable().at(row);
        ScreenFixture fixture;
        QVERIFY2(fixture.problem().isEmpty(), qPrintable(fixture.problem()));
        frmMDI &main = fixture.mainWindow();
        main.runCommand(QStringLiteral("mnuFileArrears"));
        QMdiSubWindow *maximised = main.mdiArea()->activeSubWindow();
        QVERIFY(maximised);
        maximised->showMaximized();
        QStringList faults;
        bool opened = false;
        screen.open(fixture, [&](const OpenedScreen &o) {
            opened = o.form != nullptr;
            if (!opened)
                return;
            QCoreApplication::processEvents();
            faults << ScreenChecks::wholeWhenMaximised(*o.window, *o.form) << ScreenChecks::clippedText(*o.form);
            saveScreenshot(main, screen.name + QStringLiteral(" over maximised"), 1.0);
        });
        QVERIFY2(opened, qPrintable(QString(screen.name + QStringLiteral(" did not open"))));
        verdict(screen, faults);
    }

    void leave_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("way");
        const std::vector<ScreenRow> &table = screenTable();
        for (int row = 0; row < int(table.size()); ++row) {
            QList<ScreenChecks::Way> ways = {ScreenChecks::Way::CloseBox};
            if (!(table.at(row).traits & NotADialog))
                ways << ScreenChecks::Way::Escape << ScreenChecks::Way::Cancel;
            for (ScreenChecks::Way way : ways)
                QTest::addRow("%s by %s", qPrintable(table.at(row).name), qPrintable(ScreenChecks::wayName(way)))
                    << row << int(way);
        }
    }
    // Escape, Cancel and the close box end the window, with no box and no other window on the way.
    void leave()
    {
        QFETCH(int, row);
        QFETCH(int, way);
        const ScreenRow &screen = screenTable().at(row);
        const auto how = ScreenChecks::Way(way);
        ScreenFixture fixture;
        QVERIFY2(fixture.problem().isEmpty(), qPrintable(fixture.problem()));
        QStringList faults;
        bool opened = false;
        bool noCancel = false;
        screen.open(fixture, [&](const OpenedScreen &o) {
            opened = o.form != nullptr;
            if (!opened)
                return;
            if (how == ScreenChecks::Way::Cancel && !ScreenChecks::cancelButton(*o.form)) {
                noCancel = true;
                return;
            }
            faults = ScreenChecks::leave(*o.window, *o.form, how, fixture.dialogs(), screen.traits & AsksBeforeClosing);
        });
        QVERIFY2(opened, qPrintable(QString(screen.name + QStringLiteral(" did not open"))));
        if (noCancel)
            QSKIP("the window shows no Cancel button");
        verdict(screen, faults);
    }
};

TENMORA_TEST(TestScreens)
#include "tst_Screens.moc"
