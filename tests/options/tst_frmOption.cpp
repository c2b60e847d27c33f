/*
 * Drives the option editor form through its grid, buttons, check box and keys, and checks in the
 * database what was really stored. In the grid, column 0 is the active mark, 1 the code, 2 the
 * name and, for charge types, 3 the account. Typed text stays in the grid until the row is left,
 * saved or the form closed, so many tests read a column before or after such a step. Some tests
 * build the form directly; those about frames, the menu or one editor per kind go through
 * frmOption::open and a QMdiArea. Removed rows and closed frames go later through the event loop,
 * which is why those checks use QTRY_COMPARE.
 */
#include "platform/ui/FlexGrid.h"
#include "program/session/frmOption.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace dbtest;

namespace {

// Table and column names cannot be bound as parameters, so they are put into the text; the id is
// bound. Reading past the form shows what is stored, not what the grid displays.
QVariant column(data::Connection &c, const QString &table, const QString &name, int id)
{
    return scalar(c, QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = ?;").arg(name, table), {id});
}

int rowCount(data::Connection &c, const QString &table)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM [%1];").arg(table)).toInt();
}

// Selecting the old text first makes the keys replace it. moveTo can leave another row and so
// write that row before anything is typed. A failing QVERIFY returns from this helper only, so the
// calling test still runs on, though it is marked as failed.
void type(FlexGrid *grid, int row, int col, const QString &text)
{
    QVERIFY(grid->moveTo(row, col));
    grid->editBox()->selectAll();
    QTest::keyClicks(grid->editBox(), text);
}

}

class TestFrmOption : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row, so every run starts with a fresh database
    // and no counted messages. The dialogs are set up first and released last, so they are in
    // place for the whole life of the database.
    void init()
    {
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->problem()));
    }

    void cleanup()
    {
        // The finder is set on the class, not on one form, and would otherwise stay in force for
        // the next test.
        frmOption::setGLAccountFinder(nullptr);
        m_db.reset();
        m_dialogs.reset();
    }

    void addsARowOnAnEmptyList()
    {
        data::Connection &conn = m_db->connection();
        frmOption form(conn, optCountry);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Options - Country"));
        FlexGrid *grid = form.grid();
        QCOMPARE(grid->rowCount(), 0);
        auto *save = form.findChild<QPushButton *>(QStringLiteral("qvbSave"));
        // Nothing has changed yet, so there is nothing to save.
        QVERIFY(!save->isEnabled());

        form.findChild<QPushButton *>(QStringLiteral("qvbAdd"))->click();
        QCOMPARE(grid->rowCount(), 1);
        // A new row starts out active, with the cursor already in the code cell, so the user can
        // type at once.
        QCOMPARE(grid->cellId(0, 0), 1);
        QCOMPARE(grid->editingCell().column, 1);
        // The first Tab goes from code to name, the second leaves the row. That alone writes it:
        // Save is not pressed in this test.
        QTest::keyClicks(grid->editBox(), QStringLiteral("CA"));
        QTest::keyClick(grid->editBox(), Qt::Key_Tab);
        QTest::keyClick(grid->editBox(), Qt::Key_Tab);

        QCOMPARE(rowCount(conn, QStringLiteral("Country")), 1);
        // The form takes over the id the database gave the row. Until it is written, a new row has
        // id 0.
        const int id = form.rows().first().id;
        QVERIFY(id > 0);
        QCOMPARE(column(conn, QStringLiteral("Country"), QStringLiteral("Code"), id).toString(), QStringLiteral("CA"));
        // A code without a name is enough for a row to be stored; only a row with nothing filled
        // in is dropped.
        QCOMPARE(column(conn, QStringLiteral("Country"), QStringLiteral("Name"), id).toString(), QString());
        QCOMPARE(column(conn, QStringLiteral("Country"), QStringLiteral("Active"), id).toInt(), 1);
        QVERIFY(!save->isEnabled());
        QCOMPARE(m_dialogs->count(), 0);
    }

    // Only rows changed here are written: another workstation's change to an untouched row stays.
    void leavingARowWritesOnlyChangedRows()
    {
        data::Connection &conn = m_db->connection();
        const int first = optionRow(conn, QStringLiteral("Language"), QStringLiteral("EN"), QStringLiteral("English"));
        const int second = optionRow(conn, QStringLiteral("Language"), QStringLiteral("FR"), QStringLiteral("French"));
        frmOption form(conn, optLanguage);
        form.show();
        // The form has already read "French". If it wrote its whole list back, this change made
        // behind it would be lost.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Language] SET [Name] = 'Francais' WHERE [ID] = ?;"), {second}));

        type(form.grid(), 0, 2, QStringLiteral("English (Canada)"));
        // The cursor is still in row 0, so the typed name is not stored yet. The move to row 1
        // below writes it.
        QCOMPARE(column(conn, QStringLiteral("Language"), QStringLiteral("Name"), first).toString(), QStringLiteral("English"));
        QVERIFY(form.grid()->moveTo(1, 1));
        QCOMPARE(column(conn, QStringLiteral("Language"), QStringLiteral("Name"), first).toString(),
                 QStringLiteral("English (Canada)"));
        QCOMPARE(column(conn, QStringLiteral("Language"), QStringLiteral("Name"), second).toString(), QStringLiteral("Francais"));
    }

    void retiringWritesAtOnceAndShowInactiveBringsItBack()
    {
        data::Connection &conn = m_db->connection();
        const int id = optionRow(conn, QStringLiteral("Area"), QStringLiteral("N"), QStringLiteral("North"));
        optionRow(conn, QStringLiteral("Area"), QStringLiteral("S"), QStringLiteral("South"));
        auto *form = new frmOption(conn, optArea);
        form->show();
        FlexGrid *grid = form->grid();
        QVERIFY(grid->moveTo(0, 0));
        // Space on the active mark writes immediately, without leaving the row as a typed text
        // would need.
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(column(conn, QStringLiteral("Area"), QStringLiteral("Active"), id).toInt(), 0);
        QCOMPARE(form->rows().first().active, 0);
        QCOMPARE(grid->cellId(0, 0), 0);
        // The retired row stays in view until the list is filtered again, so a slip can be undone
        // on the spot.
        QCOMPARE(grid->rowCount(), 2);

        auto *inactive = form->findChild<QCheckBox *>(QStringLiteral("chkShowInactive"));
        inactive->setChecked(true);
        QCOMPARE(grid->rowCount(), 2);
        // Filtering again with the box off drops the retired "N" and moves "S" up to row 0.
        inactive->setChecked(false);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->cellText(0, 1), QStringLiteral("S"));
        inactive->setChecked(true);
        // With retired rows shown again, "N" is back at row 0, and the same key makes it active.
        QVERIFY(grid->moveTo(0, 0));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(column(conn, QStringLiteral("Area"), QStringLiteral("Active"), id).toInt(), 1);
        form->close();
        QCOMPARE(m_dialogs->count(), 0);
    }

    void showInactiveKeepsTypedEdits()
    {
        data::Connection &conn = m_db->connection();
        const int id = optionRow(conn, QStringLiteral("Bank"), QStringLiteral("RB"), QStringLiteral("Royal"));
        frmOption form(conn, optBank);
        form.show();
        type(form.grid(), 0, 2, QStringLiteral("Royal Bank"));
        // Switching the box changes which rows are shown. The typed name has to be written first,
        // or the refreshed grid would show the old "Royal".
        form.findChild<QCheckBox *>(QStringLiteral("chkShowInactive"))->setChecked(true);
        QCOMPARE(column(conn, QStringLiteral("Bank"), QStringLiteral("Name"), id).toString(), QStringLiteral("Royal Bank"));
        QCOMPARE(form.grid()->cellText(0, 2), QStringLiteral("Royal Bank"));
    }

    void closingWritesWithoutAsking()
    {
        data::Connection &conn = m_db->connection();
        const int id = optionRow(conn, QStringLiteral("City"), QStringLiteral("OTT"), QStringLiteral("Ottawa"));
        auto *form = new frmOption(conn, optCity);
        form->show();
        QCOMPARE(form->windowTitle(), QStringLiteral("Options - City / Town"));
        // The cursor is left in the cell on purpose: closing has to take over the open edit, store
        // it and raise no question.
        type(form->grid(), 0, 1, QStringLiteral("YOW"));
        form->findChild<QPushButton *>(QStringLiteral("qvbClose"))->click();
        QCOMPARE(column(conn, QStringLiteral("City"), QStringLiteral("Code"), id).toString(), QStringLiteral("YOW"));
        QCOMPARE(m_dialogs->count(), 0);
    }

    // Regression: Close after a save that failed closed the editor and dropped the rows it
    // could not write. It asks first, and No keeps it open with them until they can be written.
    void aCloseWhoseSaveFailsKeepsTheEditorAndItsRows()
    {
        data::Connection &conn = m_db->connection();
        optionRow(conn, QStringLiteral("Bank"), QStringLiteral("RBC"), QStringLiteral("Royal Bank"));
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        frmOption *editor = frmOption::open(optBank, &area, conn);
        editor->findChild<QPushButton *>(QStringLiteral("qvbAdd"))->click();
        // The code is already taken by the row added above, so the save will be refused. Moving on
        // to the name stays in the same row and therefore does not try to save yet.
        QTest::keyClicks(editor->grid()->editBox(), QStringLiteral("RBC"));
        type(editor->grid(), 1, 2, QStringLiteral("Royal Bank of Canada"));
        auto *close = editor->findChild<QPushButton *>(QStringLiteral("qvbClose"));
        // The answers must be queued before the click, because the dialogs come up while it runs.
        // Ok goes to the message about the refused row, No to the question whether to lose the
        // changes.
        m_dialogs->answer(Dialogs::Answer::Ok);
        m_dialogs->answer(Dialogs::Answer::No);
        close->click();
        QCOMPARE(m_dialogs->titles(), (QStringList{QStringLiteral("Options - Bank"), QStringLiteral("Options - Bank")}));
        QCOMPARE(m_dialogs->last().text, QStringLiteral("These changes could not be saved. Close and lose them?"));
        QCOMPARE(area.subWindowList().size(), 1);
        // After No the same editor is still the one known for this kind, with both typed texts and
        // Save enabled, while the table holds just the first row.
        QCOMPARE(frmOption::openEditor(optBank), editor);
        QCOMPARE(editor->grid()->rowCount(), 2);
        QCOMPARE(editor->grid()->cellText(1, 1), QStringLiteral("RBC"));
        QCOMPARE(editor->grid()->cellText(1, 2), QStringLiteral("Royal Bank of Canada"));
        QVERIFY(editor->findChild<QPushButton *>(QStringLiteral("qvbSave"))->isEnabled());
        QCOMPARE(rowCount(conn, QStringLiteral("Bank")), 1);

        // Mended, the row is written and the editor closes.
        type(editor->grid(), 1, 1, QStringLiteral("RBCX"));
        close->click();
        QTRY_COMPARE(area.subWindowList().size(), 0);
        // Still the two messages from before: the second close saved the row without asking
        // anything.
        QCOMPARE(m_dialogs->count(), 2);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Name] FROM [Bank] WHERE [Code] = 'RBCX';")).toString(),
                 QStringLiteral("Royal Bank of Canada"));
    }

    // Added rows left empty were stored as blank rows of the list.
    void addedRowsLeftEmptyWereStored()
    {
        data::Connection &conn = m_db->connection();
        auto *form = new frmOption(conn, optMaintenanceType);
        form->show();
        auto *add = form->findChild<QPushButton *>(QStringLiteral("qvbAdd"));
        add->click();
        add->click();
        // The row left empty is not removed inside the click but once events run. Checked right
        // here, both rows are still there.
        QCOMPARE(form->grid()->rowCount(), 2);
        // The row left empty goes when the user moves on; the one still being filled in stays,
        // and nothing makes Save worth pressing.
        QTRY_COMPARE(form->grid()->rowCount(), 1);
        QCOMPARE(form->rows().size(), 1);
        QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("qvbSave"))->isEnabled());
        // Closing with an empty row open must neither store it nor ask about it.
        add->click();
        form->close();
        QCOMPARE(rowCount(conn, QStringLiteral("MaintenanceType")), 0);
        QCOMPARE(m_dialogs->count(), 0);
    }

    void anEmptyRowLeftForAnotherRowGoes()
    {
        data::Connection &conn = m_db->connection();
        optionRow(conn, QStringLiteral("Bank"), QStringLiteral("TD"), QStringLiteral("Toronto-Dominion"));
        frmOption form(conn, optBank);
        form.show();
        form.findChild<QPushButton *>(QStringLiteral("qvbAdd"))->click();
        QCOMPARE(form.grid()->rowCount(), 2);
        // The cursor moves from the empty new row 1 to the stored row 0. The new row disappears
        // and nothing is written to the table.
        QVERIFY(form.grid()->moveTo(0, 2));
        QTRY_COMPARE(form.grid()->rowCount(), 1);
        QCOMPARE(form.rows().size(), 1);
        QCOMPARE(rowCount(conn, QStringLiteral("Bank")), 1);
    }

    void aCodeAlreadyInTheListIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same code") << "RBC" << true;
        // Codes are compared without regard to case or blanks around them, so " rbc " counts as
        // "RBC".
        QTest::newRow("other case and blanks") << " rbc " << true;
        // The retired row is not on display, yet its code is still taken.
        QTest::newRow("code of a retired row") << "OLD" << true;
        QTest::newRow("new code") << "BMO" << false;
    }
    void aCodeAlreadyInTheListIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        data::Connection &conn = m_db->connection();
        optionRow(conn, QStringLiteral("Bank"), QStringLiteral("RBC"), QStringLiteral("Royal Bank"));
        optionRow(conn, QStringLiteral("Bank"), QStringLiteral("OLD"), QStringLiteral("Old Bank"), false);
        frmOption form(conn, optBank);
        form.show();
        form.findChild<QPushButton *>(QStringLiteral("qvbAdd"))->click();
        QTest::keyClicks(form.grid()->editBox(), typed);
        auto *save = form.findChild<QPushButton *>(QStringLiteral("qvbSave"));
        save->click();
        // Two banks are there from the start: a refused code leaves 2 rows, and the new code BMO
        // makes 3.
        QCOMPARE(rowCount(conn, QStringLiteral("Bank")), refused ? 2 : 3);
        QCOMPARE(m_dialogs->count(), refused ? 1 : 0);
        // Save stays enabled while a refused row waits to be corrected, and is disabled once the
        // row is written.
        QCOMPARE(save->isEnabled(), refused);
        if (refused) {
            QCOMPARE(m_dialogs->last().title, QStringLiteral("Options - Bank"));
            QVERIFY(m_dialogs->last().text.contains(QStringLiteral("already in this list")));
        }
        if (refused)
            return;
        // Changing an existing row's code to another row's is refused as well.
        type(form.grid(), 0, 1, QStringLiteral("OLD"));
        save->click();
        QCOMPARE(m_dialogs->count(), 1);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Bank] WHERE [Code] = 'RBC';")).toInt(), 1);
    }

    // The name typed last, the cursor still in the cell, is stored whatever starts the save.
    void whatIsTypedLastIsSavedByEveryRoad_data()
    {
        QTest::addColumn<QString>("road");
        for (const char *road : {"Save clicked", "Alt+S", "Close clicked", "Alt+L", "close box"})
            QTest::newRow(road) << QString::fromLatin1(road);
    }
    void whatIsTypedLastIsSavedByEveryRoad()
    {
        QFETCH(QString, road);
        data::Connection &conn = m_db->connection();
        const int id = optionRow(conn, QStringLiteral("City"), QStringLiteral("OTT"), QStringLiteral("Ottawa"));
        // Closing deletes the form on some of the roads. The QPointer then becomes null, so the
        // check at the end does not touch a deleted object.
        QPointer<frmOption> form = new frmOption(conn, optCity);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->grid()->moveTo(0, 2));
        form->grid()->editBox()->setFocus();
        type(form->grid(), 0, 2, QStringLiteral("Bytown"));
        // The Alt keys are sent to the focus widget, so the test is only meaningful if the cell's
        // edit box really has the focus.
        QCOMPARE(QApplication::focusWidget(), form->grid()->editBox());
        // Mouse and key events are sent instead of calling click() on the buttons, so the edit is
        // interrupted the way a user would do it, with the cursor still in the cell.
        if (road == QLatin1String("Save clicked"))
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("qvbSave")), Qt::LeftButton);
        else if (road == QLatin1String("Close clicked"))
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("qvbClose")), Qt::LeftButton);
        else if (road == QLatin1String("close box"))
            form->close();
        else
            QTest::keyClick(QApplication::focusWidget(), road.endsWith(QLatin1Char('S')) ? Qt::Key_S : Qt::Key_L,
                            Qt::AltModifier);
        // Gives closing, deletion and other pending events time to finish before the result is
        // read.
        QTest::qWait(300);
        QCOMPARE(column(conn, QStringLiteral("City"), QStringLiteral("Name"), id).toString(), QStringLiteral("Bytown"));
        QCOMPARE(m_dialogs->count(), 0);
        // The Save roads leave the form open, so it is deleted here. "Alt+S" is named on its own
        // because it does not contain the word Save. On the other roads the form must be gone or
        // hidden.
        if (road.contains(QLatin1String("Save")) || road == QLatin1String("Alt+S"))
            delete form;
        else
            QVERIFY(!form || !form->isVisible());
    }

    // Close left an empty frame in the Window menu, one more after every close.
    void closeLeftAnEmptyFrame()
    {
        data::Connection &conn = m_db->connection();
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        // Going round four times lets leftovers add up: a frame that stayed behind would make the
        // count 2 in the second round.
        for (int i = 0; i < 4; ++i) {
            frmOption *editor = frmOption::open(optProvince, &area, conn);
            QCOMPARE(area.subWindowList().size(), 1);
            QWidget *frame = editor->parentWidget();
            // The frame has to be wide enough for the form, and the grid must not be squeezed
            // below its minimum.
            QVERIFY(frame->width() >= editor->minimumSizeHint().width());
            QVERIFY(editor->grid()->width() >= editor->grid()->minimumWidth());
            editor->findChild<QPushButton *>(QStringLiteral("qvbClose"))->click();
            QTRY_COMPARE(area.subWindowList().size(), 0);
        }
        frmOption *editor = frmOption::open(optProvince, &area, conn);
        // Escape pressed on a button closes the editor as well, and its frame must go with it.
        QTest::keyClick(editor->findChild<QPushButton *>(QStringLiteral("qvbAdd")), Qt::Key_Escape);
        QTRY_COMPARE(area.subWindowList().size(), 0);
    }

    // "Show Inactive" was cut short.
    void captionsShowTheirWholeText()
    {
        data::Connection &conn = m_db->connection();
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        frmOption *editor = frmOption::open(optChargeType, &area, conn);
        // QAbstractButton covers push buttons and check boxes alike. Hidden buttons are skipped,
        // as the layout need not have given them a size.
        for (const QAbstractButton *button : editor->findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
        area.closeAllSubWindows();
    }

    void textsLongerThanTheirColumnsCannotBeTyped()
    {
        data::Connection &conn = m_db->connection();
        const int id = optionRow(conn, QStringLiteral("Salutation"), QStringLiteral("MR"), QStringLiteral("Mister"));
        frmOption form(conn, optSalutation);
        form.show();
        // Keys beyond the column's length are dropped while typing: 25 characters leave 20 in the
        // code, and 60 leave 50 in the name. The save then succeeds instead of being refused for
        // length.
        type(form.grid(), 0, 1, QString(25, QLatin1Char('C')));
        type(form.grid(), 0, 2, QString(60, QLatin1Char('N')));
        QVERIFY(form.save());
        QCOMPARE(column(conn, QStringLiteral("Salutation"), QStringLiteral("Code"), id).toString(), QString(20, QLatin1Char('C')));
        QCOMPARE(column(conn, QStringLiteral("Salutation"), QStringLiteral("Name"), id).toString(), QString(50, QLatin1Char('N')));
    }

    void chargeTypeAccountsComeFromTheFinder()
    {
        data::Connection &conn = m_db->connection();
        // The row is inserted directly so that it holds "-1", the stored form of no account. The
        // grid must show that as an empty cell.
        const int rent = insertRow(conn, QStringLiteral("ChargeType"),
                                   {{QStringLiteral("Code"), QStringLiteral("RENT")}, {QStringLiteral("Name"), QStringLiteral("Rent")},
                                    {QStringLiteral("GLAccount"), QStringLiteral("-1")}});
        frmOption::setGLAccountFinder([](QWidget *) { return QStringLiteral(" 4000-100 "); });
        auto *form = new frmOption(conn, optChargeType);
        form->show();
        QVERIFY(form->isChargeType());
        FlexGrid *grid = form->grid();
        QCOMPARE(grid->columnCount(), 4);
        QCOMPARE(grid->cellText(0, 3), QString());
        QVERIFY(grid->moveTo(0, 3));
        QVERIFY(grid->finderButton()->isVisible());
        // F5 in the account cell calls the finder set above. The blanks around its result are
        // trimmed before it goes into the cell.
        QTest::keyClick(grid->editBox(), Qt::Key_F5);
        QCOMPARE(grid->cellText(0, 3), QStringLiteral("4000-100"));

        form->findChild<QPushButton *>(QStringLiteral("qvbAdd"))->click();
        QTest::keyClicks(grid->editBox(), QStringLiteral("LAUN"));
        QVERIFY(form->save());
        QCOMPARE(column(conn, QStringLiteral("ChargeType"), QStringLiteral("GLAccount"), rent).toString(),
                 QStringLiteral("4000-100"));
        // A new row is appended, so LAUN is at index 1 until the list is read again. Its empty
        // account is stored as "-1".
        const int added = form->rows().at(1).id;
        QCOMPARE(column(conn, QStringLiteral("ChargeType"), QStringLiteral("GLAccount"), added).toString(), QStringLiteral("-1"));
        form->close();

        frmOption again(conn, optChargeType);
        // Read afresh, the list is sorted and LAUN now comes before RENT, so the empty account is
        // in row 0 and the chosen one in row 1.
        QCOMPARE(again.grid()->cellText(0, 3), QString());
        QCOMPARE(again.grid()->cellText(1, 3), QStringLiteral("4000-100"));
        QCOMPARE(m_dialogs->count(), 0);
    }

    void oneEditorPerKind()
    {
        data::Connection &conn = m_db->connection();
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        frmOption *first = frmOption::open(optProvince, &area, conn);
        // Opening a kind that is already open returns the existing form, while a different kind
        // gets a frame of its own.
        QCOMPARE(frmOption::open(optProvince, &area, conn), first);
        frmOption *other = frmOption::open(optHeatingType, &area, conn);
        QVERIFY(other != first);
        QCOMPARE(area.subWindowList().size(), 2);
        QCOMPARE(frmOption::openEditor(optProvince), first);
        first->close();
        // The cast gives both sides of the comparison the same type, which QCOMPARE needs. Once
        // the closed editor is forgotten, the kind can be opened again.
        QTRY_COMPARE(frmOption::openEditor(optProvince), static_cast<frmOption *>(nullptr));
        QVERIFY(frmOption::open(optProvince, &area, conn) != nullptr);
        area.closeAllSubWindows();
    }

    void optionsMenuOpensEachKind()
    {
        data::Connection &conn = m_db->connection();
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        QMenu menu;
        frmOption::addMenuItems(menu, &area, conn);
        int items = 0;
        for (QAction *action : menu.actions()) {
            if (action->isSeparator())
                continue;
            ++items;
            action->trigger();
            // A triggered item must leave its editor as the active window. The kind is then read
            // from that form and checked against the menu text and the title, so an item wired to
            // the wrong kind is noticed.
            auto *active = qobject_cast<frmOption *>(area.activeSubWindow()->widget());
            QVERIFY(active);
            QCOMPARE(OptionLists::menuText(active->whichOption()), action->text());
            QCOMPARE(active->windowTitle(), OptionLists::editorCaption(active->whichOption()));
        }
        QCOMPARE(items, 21);
        QCOMPARE(area.subWindowList().size(), 21);
        // City is already open by now, so its item brings that window to the front and the number
        // of windows stays at 21.
        menu.findChild<QAction *>(QStringLiteral("mnuOptionsCity"))->trigger();
        QCOMPARE(area.subWindowList().size(), 21);
        QCOMPARE(qobject_cast<frmOption *>(area.activeSubWindow()->widget())->whichOption(), qint32(optCity));
        area.closeAllSubWindows();
        QCOMPARE(m_dialogs->count(), 0);
    }

    // A row the database refuses stays unwritten and Save stays on; the other rows are written.
    void aRefusedRowStaysUnwritten()
    {
        data::Connection &conn = m_db->connection();
        // The index makes the database itself refuse a name used twice. The two codes differ, so
        // the form's own check for duplicate codes does not step in first.
        QVERIFY(exec(conn, QStringLiteral("CREATE UNIQUE INDEX [UX_Test_NoticeType_Name] ON [NoticeType] ([Name]);")));
        const int id = optionRow(conn, QStringLiteral("NoticeType"), QStringLiteral("N60"), QStringLiteral("Sixty days"));
        frmOption form(conn, optNoticeType);
        form.show();
        auto *save = form.findChild<QPushButton *>(QStringLiteral("qvbSave"));
        type(form.grid(), 0, 2, QStringLiteral("60 days"));
        form.findChild<QPushButton *>(QStringLiteral("qvbAdd"))->click();
        QTest::keyClicks(form.grid()->editBox(), QStringLiteral("N90"));
        // Row 0 now has this name too. Row 0 can be stored, but inserting row 1 breaks the index,
        // so save() reports failure although one of the two rows was written.
        type(form.grid(), 1, 2, QStringLiteral("60 days"));
        QVERIFY(!form.save());
        QVERIFY(m_dialogs->count() >= 1);
        QCOMPARE(column(conn, QStringLiteral("NoticeType"), QStringLiteral("Name"), id).toString(), QStringLiteral("60 days"));
        // An id of 0 marks the row as not yet in the table, so the next save inserts it instead of
        // updating.
        QCOMPARE(form.rows().at(1).id, 0);
        QCOMPARE(rowCount(conn, QStringLiteral("NoticeType")), 1);
        QVERIFY(save->isEnabled());
        QVERIFY(form.grid()->isRowChanged(1));

        // Correcting the name is enough: the code N90 typed before the failed save is still in the
        // row and is stored with it.
        type(form.grid(), 1, 2, QStringLiteral("Ninety days"));
        QVERIFY(form.save());
        QVERIFY(form.rows().at(1).id > 0);
        QCOMPARE(column(conn, QStringLiteral("NoticeType"), QStringLiteral("Code"), form.rows().at(1).id).toString(),
                 QStringLiteral("N90"));
        QVERIFY(!save->isEnabled());
        QCOMPARE(rowCount(conn, QStringLiteral("NoticeType")), 2);
    }

private:
    // Created in init and released in cleanup, so no test sees the messages or rows of another.
    // Declared in this order, they would also be destroyed database first, as cleanup does it.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TestDatabase> m_db;
};

TENMORA_TEST(TestFrmOption)
#include "tst_frmOption.moc"
