/*
 * Drives an editable grid with key and mouse events and checks what reaches its cells. The grid
 * lays an edit box, a drop-down or a masked edit over the current cell. Typing changes that editor
 * first; leaving the cell, or a save, checks the value, copies it to the cell and flags the row. A
 * refused value leaves the cell as it was and keeps the editor there. Each test gets a fresh
 * window from init(), and its helpers send keys to the focused widget, so the window must be
 * active.
 */
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"
#include "tests/support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using grid::Column;

namespace {

// Used as column numbers, so the order must match the list that householdColumns() returns.
// Comparisons with an int need a cast, because QCOMPARE wants both sides of one type.
enum Col { Code, Name, Marital, Phone, Sin, Account, Description, MoveIn, ColumnCount };

QVector<Column> householdColumns()
{
    // This column has a finder: its answer fills the cell, and the accompanying description goes
    // to the column named by descriptionColumn.
    Column account = Column::text(QStringLiteral("GL Account"), 1200, 45);
    account.finder = true;
    account.finderTip = QStringLiteral("GL Account Finder");
    account.descriptionColumn = Description;
    return {
        Column::text(QStringLiteral("Code"), 1200, 20),
        Column::text(QStringLiteral("Name"), 1500, 50),
        Column::dropDown(QStringLiteral("Marital"), 1200, {{QStringLiteral("Single"), 11}, {QStringLiteral("Married"), 12}}),
        Column::masked(QStringLiteral("Phone"), 2200, grid::PhoneMask),
        Column::masked(QStringLiteral("SIN"), 1500, grid::SinMask),
        account,
        Column::fixed(QStringLiteral("Description"), 1500),
        Column::text(QStringLiteral("Move In"), 1300, 10, EditBox::EditType::DateMDY),
    };
}

}

class TestFlexGrid : public QObject
{
    Q_OBJECT

    QWidget *m_window = nullptr;
    FlexGrid *m_grid = nullptr;
    QPushButton *m_after = nullptr;

    // Null while no window of the application is active, which is why init() waits for activation
    // before any key is sent.
    QWidget *focus() const { return QApplication::focusWidget(); }
    // The focused widget is looked up once per call, so the whole text goes to the widget that had
    // the focus at the start, even if the focus moves meanwhile.
    void type(const QString &text) { QTest::keyClicks(focus(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(focus(), key, modifiers); }
    // In viewport coordinates, the same as the geometry of the editors laid over the cells, so the
    // two can be compared directly.
    QRect cellRect(int row, int column) const { return m_grid->visualRect(m_grid->model()->index(row, column)); }
    // Clicks what lies at the cell, as a user would: the editor when one covers it.
    void clickCell(int row, int column)
    {
        const QPoint at = cellRect(row, column).center();
        // An open editor is a child of the viewport and would receive a real click, so the point
        // is mapped into it. A click sent to the viewport underneath would test a path no user can
        // take.
        QWidget *target = m_grid->viewport()->childAt(at);
        if (target && target->isVisible())
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(m_grid->viewport(), at));
        else
            QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, at);
    }

private Q_SLOTS:
    // Dates in the grid are read and judged through the default locale, so it is fixed before any
    // test runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Runs before each test and each data row, so edits and flags do not carry over. Row 0 starts
    // as SMITH with no marital status, row 1 as JONES with Married.
    void init()
    {
        m_window = new QWidget;
        m_window->resize(1200, 300);
        auto *layout = new QVBoxLayout(m_window);
        m_grid = new FlexGrid(QStringLiteral("msfgHousehold"));
        m_grid->setColumns(householdColumns());
        m_after = new QPushButton(QStringLiteral("Close"));
        layout->addWidget(m_grid);
        layout->addWidget(m_after);
        m_grid->setRows(2);
        m_grid->setCellText(0, Code, QStringLiteral("SMITH"));
        m_grid->setCellText(1, Code, QStringLiteral("JONES"));
        m_grid->setCellText(1, Marital, QStringLiteral("Married"));
        // A drop-down cell holds its text and its id separately, so both are set. Filling cells by
        // code does not flag the row; the tests rely on hasChanges() being false at the start.
        m_grid->setCellId(1, Marital, 12);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        m_grid->setFocus();
    }

    void cleanup()
    {
        // The layout made the grid and the button children of the window, so they go with it and
        // must not be deleted separately.
        delete m_window;
        m_window = nullptr;
    }

    // The value is trimmed on its way from the editor to the cell. Tab then opens the next
    // column's editor, here the drop-down, and the commit is reported once.
    void typingThenLeavingTheCellCopiesTheTextAndFlagsTheRow()
    {
        QSignalSpy committed(m_grid, &FlexGrid::cellCommitted);
        clickCell(0, Name);
        QCOMPARE(focus(), m_grid->editBox());
        type(QStringLiteral("  Anne Smith "));
        QVERIFY(!m_grid->isRowChanged(0)); // nothing reaches the cell before it is left
        press(Qt::Key_Tab);
        QCOMPARE(m_grid->cellText(0, Name), QStringLiteral("Anne Smith"));
        QVERIFY(m_grid->isRowChanged(0));
        QVERIFY(!m_grid->isRowChanged(1));
        QCOMPARE(committed.count(), 1);
        QCOMPARE(m_grid->currentColumn(), int(Marital));
        QCOMPARE(focus(), m_grid->dropDown());
    }

    // A transposed grid keeps its field captions when it is filled again.
    // Any key that changes the open editor's value is an edit at once, before the cell is left:
    // the grid reports it and counts it among its changes, which a save takes in.
    void aKeyTypedInACellIsAnEditAtOnce_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("edit box") << int(Name) << QStringLiteral("Blue");
        QTest::newRow("date") << int(MoveIn) << QStringLiteral("12/15/2026");
        QTest::newRow("masked edit") << int(Phone) << QStringLiteral("5195550100");
    }
    // Typing sets a pending state apart from the row's flag: after one key hasChanges() is true
    // while the row is still unflagged. pendingChanged reports the change of state, so further
    // keys do not repeat it. takeEntry() then commits the value, which ends the typing and flags
    // the row.
    void aKeyTypedInACellIsAnEditAtOnce()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QSignalSpy edited(m_grid, &FlexGrid::edited);
        QSignalSpy pending(m_grid, &FlexGrid::pendingChanged);
        clickCell(0, column);
        QVERIFY(!m_grid->hasChanges());
        type(typed.left(1));
        QVERIFY(!edited.isEmpty());
        QCOMPARE(edited.first().at(0).toInt(), 0);
        QCOMPARE(edited.first().at(1).toInt(), column);
        QCOMPARE(pending.count(), 1);
        QVERIFY(pending.first().at(0).toBool());
        QVERIFY(m_grid->isTyping());
        QVERIFY(m_grid->hasChanges());
        QVERIFY(!m_grid->isRowChanged(0));
        type(typed.mid(1));
        QCOMPARE(pending.count(), 1);
        QVERIFY(LeaveCheck::takeEntry(m_window));
        QVERIFY(!m_grid->isTyping());
        QVERIFY(m_grid->isRowChanged(0));
    }

    // A key typed at a cell whose editor is closed (Escape with nothing typed) opens the
    // editor and is the entry's first character: no key is lost.
    void theKeyThatOpensAnEditorIsItsFirst_data()
    {
        QTest::addColumn<bool>("down");
        QTest::newRow("after Escape") << false;
        QTest::newRow("after Escape and Down") << true;
    }
    void theKeyThatOpensAnEditorIsItsFirst()
    {
        QFETCH(bool, down);
        m_grid->setCellText(0, MoveIn, QStringLiteral("01/15/2026"));
        m_grid->setCellText(1, MoveIn, QStringLiteral("02/01/2026"));
        clickCell(0, MoveIn);
        // With nothing typed, Escape closes the editor and gives the focus back to the grid
        // itself.
        press(Qt::Key_Escape);
        QCOMPARE(focus(), m_grid);
        QVERIFY(m_grid->editBox()->isHidden());
        if (down)
            press(Qt::Key_Down);
        // All ten characters are sent to the grid, as it had the focus when the call began. The
        // grid has to open the editor at the first and pass the others on for the date to arrive
        // whole.
        type(QStringLiteral("12/15/2026"));
        QCOMPARE(m_grid->editBox()->text(), QStringLiteral("12/15/2026"));
        press(Qt::Key_Return);
        QCOMPARE(m_grid->cellText(down ? 1 : 0, MoveIn), QStringLiteral("12/15/2026"));
    }

    // Save clicked with a refused value still in its cell: the one box of leaving the cell for
    // Save, and the save writes nothing.
    void saveClickedOverARefusedCellShowsOneBox()
    {
        QSignalSpy refused(m_grid, &FlexGrid::entryRefused);
        // Starts as true, so the test fails if the click never reaches the handler.
        bool taken = true;
        connect(m_after, &QPushButton::clicked, m_grid, [&] { taken = LeaveCheck::takeEntry(m_window); });
        clickCell(0, MoveIn);
        m_grid->editBox()->clear();
        type(QStringLiteral("02/30/2026"));
        // The click takes the focus from the editor, which tries to commit and is refused, and
        // then the handler asks takeEntry() for the same value. The second attempt must answer
        // false without a second report.
        QTest::mouseClick(m_after, Qt::LeftButton);
        QCOMPARE(refused.count(), 1);
        QVERIFY(!taken);
        // The focus may return to the editor after the click has been handled, so the check waits
        // for it.
        QTRY_COMPARE(focus(), m_grid->editBox());
        QVERIFY(m_grid->cellText(0, MoveIn).isEmpty());
    }

    void rowCaptionsSurviveARefill()
    {
        m_grid->setVerticalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Unit")});
        // Filling again empties the cells, as the last check shows, but must leave the row headers
        // alone.
        m_grid->setRows(3);
        QCOMPARE(m_grid->verticalHeaderItem(0)->text(), QStringLiteral("Property"));
        QCOMPARE(m_grid->verticalHeaderItem(1)->text(), QStringLiteral("Unit"));
        QVERIFY(m_grid->cellText(0, Code).isEmpty());
    }

    // Covers both ways of leaving, by mouse and by arrow key. An editor opened with the cell's
    // text and left as it was is no edit.
    void leavingWithoutTypingFlagsNothing()
    {
        clickCell(1, Code);
        QCOMPARE(m_grid->editBox()->text(), QStringLiteral("JONES"));
        clickCell(0, Code);
        press(Qt::Key_Down);
        QCOMPARE(m_grid->currentRow(), 1);
        QVERIFY(!m_grid->hasChanges());
        QCOMPARE(m_grid->cellText(1, Code), QStringLiteral("JONES"));
    }

    void clickingAnotherCellCommitsTheEditor()
    {
        clickCell(0, Code);
        // Puts the cursor behind SMITH, so that the typed text is added to the value and does not
        // depend on where the click set the cursor.
        press(Qt::Key_End);
        type(QStringLiteral("-2"));
        clickCell(1, Name);
        QCOMPARE(m_grid->cellText(0, Code), QStringLiteral("SMITH-2"));
        QVERIFY(m_grid->isRowChanged(0));
        QCOMPARE(m_grid->editingCell(), (grid::Cell{1, Name}));
    }

    void theEditorCoversTheCurrentCell()
    {
        clickCell(1, Name);
        EditBox *editor = m_grid->editBox();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->geometry(), cellRect(1, Name));
        QCOMPARE(editor->palette().color(QPalette::Base), QColor(249, 220, 123));

        // The finder column leaves room for its button at the cell's right end.
        clickCell(1, Account);
        const QRect cell = cellRect(1, Account);
        // The button is a square as wide as the cell is high, so the editor is narrower by the
        // cell's height.
        QCOMPARE(editor->geometry(), QRect(cell.x(), cell.y(), cell.width() - cell.height(), cell.height()));
        QToolButton *finder = m_grid->finderButton();
        QVERIFY(finder->isVisible());
        // QRect::right() is x + width - 1, hence the + 1. A cell at x 100, 80 wide and 20 high has
        // its right at 179, so the button starts at 160, right after the editor.
        QCOMPARE(finder->geometry(), QRect(cell.right() - cell.height() + 1, cell.y(), cell.height(), cell.height()));
        QCOMPARE(finder->toolTip(), QStringLiteral("GL Account Finder"));

        clickCell(1, Marital);
        // Moving to a column with another kind of editor must hide both the edit box and the
        // finder button, or they would stay over the old cell.
        QVERIFY(!finder->isVisible());
        QVERIFY(!editor->isVisible());
        QCOMPARE(m_grid->dropDown()->geometry(), cellRect(1, Marital));
    }

    void aCellWithoutEditorIsMarkedWhileCurrent()
    {
        clickCell(0, Description);
        QVERIFY(!m_grid->editBox()->isVisible());
        QCOMPARE(m_grid->item(0, Description)->background().color(), floaterColour());
        clickCell(0, Code);
        // The mark is taken off by removing the background altogether, not by painting the cell in
        // another colour.
        QVERIFY(m_grid->item(0, Description)->data(Qt::BackgroundRole).isNull());
    }

    void aDropDownChoiceCopiesItsTextAndKeepsItsId()
    {
        clickCell(1, Marital);
        QCOMPARE(m_grid->dropDown()->currentText(), QStringLiteral("Married"));
        clickCell(0, Marital);
        // The cell has no stored choice, so the drop-down opens with nothing selected rather than
        // on its first entry.
        QCOMPARE(m_grid->dropDown()->currentIndex(), -1);
        // The first letter selects Married, and Tab then copies the text together with that
        // entry's id, 12.
        type(QStringLiteral("M"));
        press(Qt::Key_Tab);
        QCOMPARE(m_grid->cellText(0, Marital), QStringLiteral("Married"));
        QCOMPARE(m_grid->cellId(0, Marital), 12);
        QVERIFY(m_grid->isRowChanged(0));
        QVERIFY(!m_grid->isRowChanged(1));
    }

    // The stored id decides, not the text: "Single" matches an entry by name, but no entry has id
    // 99, so nothing is selected. Passing through the cell must then leave id 99 as it is.
    void aStoredIdNoEntryCarriesSelectsNothing()
    {
        m_grid->setCellText(1, Marital, QStringLiteral("Single"));
        m_grid->setCellId(1, Marital, 99); // a retired entry
        clickCell(1, Marital);
        QCOMPARE(m_grid->dropDown()->currentIndex(), -1);
        press(Qt::Key_Tab);
        QCOMPARE(m_grid->cellId(1, Marital), 99);
        QVERIFY(!m_grid->hasChanges());
    }

    void maskedEntry_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        // The cell takes the mask's fixed characters too, and the four places of the extension
        // that were not typed are kept as blanks.
        QTest::newRow("phone") << int(Phone) << "4165550199" << "(416) 555-0199 x    ";
        QTest::newRow("phone with extension") << int(Phone) << "416555019912" << "(416) 555-0199 x12  ";
        QTest::newRow("SIN") << int(Sin) << "046454286" << "046-454-286";
        // No letter fits the mask, so the editor stays blank. The cell must then be empty, not
        // hold the bare mask, and the row stays unflagged.
        QTest::newRow("letters are refused") << int(Sin) << "abc" << "";
    }
    void maskedEntry()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        clickCell(0, column);
        QCOMPARE(focus(), m_grid->maskedEdit());
        type(typed);
        clickCell(1, Code);
        QTEST(m_grid->cellText(0, column), "cell");
        QCOMPARE(m_grid->isRowChanged(0), !m_grid->cellText(0, column).isEmpty());
    }

    // The stored text already contains the mask's brackets and blanks. Loading it must not count
    // as typing, or looking at a phone number would flag its row.
    void aMaskedCellOpensWithItsStoredText()
    {
        m_grid->setCellText(1, Phone, QStringLiteral("(905) 555-0101 x22  "));
        clickCell(1, Phone);
        QCOMPARE(m_grid->maskedEdit()->displayText(), QStringLiteral("(905) 555-0101 x22  "));
        clickCell(1, Code);
        QVERIFY(!m_grid->isRowChanged(1));
    }

    void f5AsksTheScreensFinderAndTheAnswerLandsInTheCell()
    {
        // Stands in for the screen and answers while the signal is still being handled, so the
        // cell is filled by the time press() returns.
        connect(m_grid, &FlexGrid::finderRequested, m_grid, [this](int row, int column) {
            m_grid->applyFinderResult(row, column, QStringLiteral(" 4000 "), QStringLiteral("Rent Revenue"));
        });
        QSignalSpy requested(m_grid, &FlexGrid::finderRequested);
        clickCell(1, Account);
        press(Qt::Key_F5);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().at(0).toInt(), 1);
        QCOMPARE(m_grid->cellText(1, Account), QStringLiteral("4000"));
        QCOMPARE(m_grid->cellText(1, Description), QStringLiteral("Rent Revenue"));
        // The editor is still open over the cell and must show the answer too; otherwise leaving
        // the cell could write the old text back.
        QCOMPARE(m_grid->editBox()->text(), QStringLiteral("4000"));
        QVERIFY(m_grid->isRowChanged(1));

        // The button in the cell does the same.
        QTest::mouseClick(m_grid->finderButton(), Qt::LeftButton);
        QCOMPARE(requested.count(), 2);
    }

    void aWindowShortcutOnF5DoesNotTakeItFromTheGrid()
    {
        auto *refresh = new QAction(m_window);
        refresh->setShortcut(Qt::Key_F5);
        m_window->addAction(refresh);
        QSignalSpy triggered(refresh, &QAction::triggered);
        QSignalSpy requested(m_grid, &FlexGrid::finderRequested);
        clickCell(0, Name);
        press(Qt::Key_F5); // no finder here: the window's shortcut acts
        QCOMPARE(triggered.count(), 1);
        clickCell(0, Account);
        // In a finder column the grid keeps the key for itself, so the count of the window's
        // action stays at 1.
        press(Qt::Key_F5);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(triggered.count(), 1);
    }

    void f5OutsideAFinderColumnAndTheLetterTAreOrdinary()
    {
        QSignalSpy requested(m_grid, &FlexGrid::finderRequested);
        clickCell(0, Name);
        type(QStringLiteral("t"));
        press(Qt::Key_F5);
        QCOMPARE(requested.count(), 0);
        QCOMPARE(m_grid->editBox()->text(), QStringLiteral("t"));
    }

    void aFinderOnACellWithoutEditor()
    {
        Column person = Column::fixed(QStringLiteral("Name"), 2000);
        // The finder belongs to the column and not to an editor, so a fixed column can have one.
        // The answer flags the row just as an edit does.
        person.finder = true;
        m_grid->setColumns({person});
        m_grid->setRows(2);
        connect(m_grid, &FlexGrid::finderRequested, m_grid, [this](int row, int column) {
            m_grid->applyFinderResult(row, column, QStringLiteral("Lee, Kim"));
        });
        clickCell(1, 0);
        QVERIFY(m_grid->finderButton()->isVisible());
        QTest::mouseClick(m_grid->finderButton(), Qt::LeftButton);
        QCOMPARE(m_grid->cellText(1, 0), QStringLiteral("Lee, Kim"));
        QVERIFY(m_grid->isRowChanged(1));
        clickCell(0, 0);
        press(Qt::Key_F5);
        QCOMPARE(m_grid->cellText(0, 0), QStringLiteral("Lee, Kim"));
    }

    void aCancelledFinderChangesNothing()
    {
        connect(m_grid, &FlexGrid::finderRequested, m_grid, [this](int row, int column) {
            // A blank answer means that nothing was chosen. It must not clear the cell or flag the
            // row.
            m_grid->applyFinderResult(row, column, QStringLiteral("  "), QString());
        });
        clickCell(0, Account);
        press(Qt::Key_F5);
        QVERIFY(m_grid->cellText(0, Account).isEmpty());
        QVERIFY(!m_grid->hasChanges());
    }

    // The column allows 20 characters. 25 letters are typed, A to Y, and the five past T are
    // refused as keys.
    void textLongerThanTheColumnIsRefused()
    {
        clickCell(0, Code);
        m_grid->editBox()->clear();
        type(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
        press(Qt::Key_Tab);
        QCOMPARE(m_grid->cellText(0, Code), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    }

    // The refusal carries the rejected text as its third argument. The cell keeps its old date and
    // the editor stays on it, so neither Shift+Tab nor a click on another row gets away until the
    // text is a real date.
    void anImpossibleDateIsRefusedAndTheCellKept()
    {
        m_grid->setCellText(0, MoveIn, QStringLiteral("01/15/2026"));
        QSignalSpy refused(m_grid, &FlexGrid::entryRefused);
        clickCell(0, MoveIn);
        m_grid->editBox()->clear();
        type(QStringLiteral("02/30/2026"));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().at(2).toString(), QStringLiteral("02/30/2026"));
        QCOMPARE(m_grid->cellText(0, MoveIn), QStringLiteral("01/15/2026"));
        QCOMPARE(m_grid->editingCell(), (grid::Cell{0, MoveIn}));
        QVERIFY(!m_grid->isRowChanged(0));

        clickCell(1, Code); // a click elsewhere is held back as well
        QCOMPARE(m_grid->currentRow(), 0);

        m_grid->editBox()->clear();
        type(QStringLiteral("03/01/2026"));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(m_grid->cellText(0, MoveIn), QStringLiteral("03/01/2026"));
        // Shift+Tab goes left, and the neighbour is a column without an editor; such cells are not
        // skipped.
        QCOMPARE(m_grid->currentColumn(), int(Description));
    }

    void theScreensCheckCanRefuseAValue()
    {
        // The check sees row, column and text before the cell is written, and false refuses. This
        // one refuses an empty code and lets other columns pass.
        m_grid->setCommitCheck([](int, int column, const QString &text) { return column != Code || !text.isEmpty(); });
        QSignalSpy refused(m_grid, &FlexGrid::entryRefused);
        clickCell(0, Code);
        m_grid->editBox()->clear();
        press(Qt::Key_Tab);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(m_grid->cellText(0, Code), QStringLiteral("SMITH"));
        QCOMPARE(m_grid->currentColumn(), int(Code));
    }

    void leavingForAnotherControlCommits()
    {
        clickCell(0, Name);
        type(QStringLiteral("Anne"));
        QTest::mouseClick(m_after, Qt::LeftButton);
        QCOMPARE(focus(), m_after);
        QCOMPARE(m_grid->cellText(0, Name), QStringLiteral("Anne"));
        QVERIFY(m_grid->isRowChanged(0));
    }

    void enterTakesTheValueWithoutMoving()
    {
        clickCell(1, Name);
        type(QStringLiteral("Bob"));
        press(Qt::Key_Return);
        QCOMPARE(m_grid->cellText(1, Name), QStringLiteral("Bob"));
        // Return commits but leaves the editor open on the same cell, unlike Tab, which moves on.
        QCOMPARE(m_grid->editingCell(), (grid::Cell{1, Name}));
    }

    // The check would refuse anything, so if it ran, Tab could not reach the next column. An
    // unedited cell is left without asking it.
    void leavingWithoutTypingRunsNoCheck()
    {
        int checks = 0;
        m_grid->setCommitCheck([&checks](int, int, const QString &) {
            ++checks;
            return false;
        });
        clickCell(1, Code);
        press(Qt::Key_Tab);
        QCOMPARE(checks, 0);
        QCOMPARE(m_grid->currentColumn(), int(Name));
    }

    void removingARowKeepsAnEditBelowItOnItsOwnRow()
    {
        m_grid->setRows(3);
        m_grid->setCellText(2, Code, QStringLiteral("LEE"));
        clickCell(2, Name);
        // Still in the editor when row 0 is removed. The row being edited moves from 2 to 1, and
        // the text has to land there, next to LEE, with the flag on row 1.
        type(QStringLiteral("Kim"));
        m_grid->removeGridRow(0);
        QCOMPARE(m_grid->rowCount(), 2);
        QCOMPARE(m_grid->cellText(1, Code), QStringLiteral("LEE"));
        QCOMPARE(m_grid->cellText(1, Name), QStringLiteral("Kim"));
        QCOMPARE(m_grid->changedRows(), (QVector<int>{1}));
    }

    // A key typed on a cell without an editor changes nothing and moves nowhere, though another
    // cell of its column starts with it.
    void aKeyOnACellWithoutEditorDoesNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::newRow("the other row's first letter") << 1 << QStringLiteral("S");
        QTest::newRow("the other row's first digit") << 0 << QStringLiteral("1");
        QTest::newRow("a date typed whole") << 0 << QStringLiteral("15 Dec 2026");
    }
    // Qt's item views search by typed letters and would jump to a matching cell. The descriptions
    // are chosen so that each typed text has a match in the other row, where such a jump would
    // show.
    void aKeyOnACellWithoutEditorDoesNothing()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        const QStringList descriptions = {QStringLiteral("Smith family"), QStringLiteral("15 Dec 2026 move")};
        m_grid->setCellText(0, Description, descriptions.at(0));
        m_grid->setCellText(1, Description, descriptions.at(1));
        QSignalSpy edited(m_grid, &FlexGrid::edited);
        clickCell(row, Description);
        type(typed);
        QCOMPARE(m_grid->currentRow(), row);
        QCOMPARE(m_grid->currentColumn(), int(Description));
        QCOMPARE(focus(), m_grid);
        QVERIFY(!m_grid->editingCell().isValid());
        QVERIFY(m_grid->editBox()->isHidden());
        QCOMPARE(m_grid->cellText(0, Description), descriptions.at(0));
        QCOMPARE(m_grid->cellText(1, Description), descriptions.at(1));
        QCOMPARE(m_grid->cellText(0, Code), QStringLiteral("SMITH"));
        QCOMPARE(m_grid->cellText(1, Code), QStringLiteral("JONES"));
        QCOMPARE(edited.count(), 0);
        QVERIFY(!m_grid->hasChanges());
    }

    // Down on the last row and Up on the first, in an open drop-down, keep its choice: the
    // cell is neither changed nor left. Each choice has an entry on the arrow's side to go to.
    void anArrowAtTheGridsEndKeepsTheDropDownsChoice_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("id");
        QTest::newRow("Down on the last row") << 2 << 1 << int(Qt::Key_Down) << QStringLiteral("Single") << 11;
        QTest::newRow("Up on the first row") << 2 << 0 << int(Qt::Key_Up) << QStringLiteral("Married") << 12;
        QTest::newRow("Down on a one-row grid, no choice yet") << 1 << 0 << int(Qt::Key_Down) << QString() << 0;
    }
    void anArrowAtTheGridsEndKeepsTheDropDownsChoice()
    {
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(QString, choice);
        QFETCH(int, id);
        m_grid->setRows(rows);
        m_grid->setCellText(row, Marital, choice);
        // An id of 0 in the table stands for no choice, so none is stored.
        if (id != 0)
            m_grid->setCellId(row, Marital, id);
        clickCell(row, Marital);
        QCOMPARE(focus(), m_grid->dropDown());
        // A combo box by itself changes its selection on Up and Down. In the grid these keys move
        // between rows, and where there is no further row they must do nothing at all.
        press(Qt::Key(key));
        QCOMPARE(m_grid->dropDown()->currentText(), choice);
        QCOMPARE(m_grid->currentRow(), row);
        QCOMPARE(focus(), m_grid->dropDown());
        press(Qt::Key_Tab);
        QCOMPARE(m_grid->cellText(row, Marital), choice);
        QVERIFY(!m_grid->hasChanges());
    }

    // Click and Space are reported alike, so a screen can treat such a cell as a button or a tick
    // box. A cell with an editor takes the click for itself and is not reported.
    void clickOrSpaceOnACellWithoutEditorIsReported()
    {
        QSignalSpy clicked(m_grid, &FlexGrid::plainCellClicked);
        clickCell(1, Description);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().at(0).toInt(), 1);
        press(Qt::Key_Space);
        QCOMPARE(clicked.count(), 2);
        clickCell(1, Code);
        QCOMPARE(clicked.count(), 2);
    }

    void theEditorFollowsItsCellWhenTheGridScrolls()
    {
        // Sixty rows do not fit in the window's height, so there is something to scroll. The
        // editor must follow both a scroll and a changed column width.
        m_grid->setRows(60);
        clickCell(1, Name);
        m_grid->verticalScrollBar()->setValue(1);
        QCOMPARE(m_grid->editBox()->geometry(), cellRect(1, Name));
        m_grid->setColumnWidth(Name, 150);
        QCOMPARE(m_grid->editBox()->geometry(), cellRect(1, Name));
    }

    // Moving within a row reports nothing. Going to another row reports the row that was left, and
    // so does leaving the grid from its last cell.
    void leavingARowIsReportedOnce()
    {
        QSignalSpy rowLeft(m_grid, &FlexGrid::rowLeft);
        clickCell(0, Name);
        press(Qt::Key_Tab);
        QCOMPARE(rowLeft.count(), 0);
        press(Qt::Key_Down);
        QCOMPARE(rowLeft.count(), 1);
        QCOMPARE(rowLeft.last().at(0).toInt(), 0);
        clickCell(1, MoveIn);
        press(Qt::Key_Tab); // out of the grid
        QCOMPARE(rowLeft.count(), 2);
        QCOMPARE(rowLeft.last().at(0).toInt(), 1);
    }

    // With commitWhileTyping the cell follows the editor key by key and the row is flagged before
    // it is left. The date column holds back until the text reads as a date, so no half-typed date
    // gets into the cell.
    void theValueCanReachTheCellAtEveryKey()
    {
        grid::KeyRules rules;
        rules.commitWhileTyping = true;
        m_grid->setKeyRules(rules);
        clickCell(1, Name);
        type(QStringLiteral("Jo"));
        QCOMPARE(m_grid->cellText(1, Name), QStringLiteral("Jo"));
        QVERIFY(m_grid->isRowChanged(1));

        clickCell(1, MoveIn);
        type(QStringLiteral("4/1")); // not yet a date: the cell waits
        QVERIFY(m_grid->cellText(1, MoveIn).isEmpty());
        type(QStringLiteral("/2026"));
        QCOMPARE(m_grid->cellText(1, MoveIn), QStringLiteral("4/1/2026"));
    }

    void tabPastTheLastCellLeavesTheGrid()
    {
        QSignalSpy left(m_grid, &FlexGrid::leftGrid);
        clickCell(1, MoveIn);
        type(QStringLiteral("4/1/2026"));
        press(Qt::Key_Tab);
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.first().at(0).toBool(), true);
        QCOMPARE(m_grid->cellText(1, MoveIn), QStringLiteral("4/1/2026"));
        // After the last cell no cell is current, the editor is hidden, and the focus goes on to
        // the button below.
        QCOMPARE(m_grid->currentRow(), -1);
        QVERIFY(!m_grid->editBox()->isVisible());
        QCOMPARE(focus(), m_after);
    }

    void insertAddsAFlaggedRowAndEntersIt()
    {
        grid::KeyRules rules;
        rules.insertAddsRow = true;
        m_grid->setKeyRules(rules);
        // Fills the new row while the signal is handled, as a screen would set its defaults. The
        // id must still be there once the grid has entered the row.
        connect(m_grid, &FlexGrid::rowAdded, m_grid, [this](int row) {
            m_grid->setCellText(row, Marital, QStringLiteral("Single"));
            m_grid->setCellId(row, Marital, 11);
        });
        QSignalSpy added(m_grid, &FlexGrid::rowAdded);
        clickCell(0, Name);
        type(QStringLiteral("Anne"));
        // The order matters: the open edit in row 0 is committed first, then the row is added at
        // the end and its first cell opened. The new row is flagged at once, before anything is
        // typed in it.
        press(Qt::Key_Insert);
        QCOMPARE(added.count(), 1);
        QCOMPARE(m_grid->rowCount(), 3);
        QCOMPARE(m_grid->cellText(0, Name), QStringLiteral("Anne")); // the row left was committed
        QVERIFY(m_grid->isNewRow(2));
        QVERIFY(m_grid->isRowChanged(2));
        QCOMPARE(m_grid->editingCell(), (grid::Cell{2, Code}));
        QCOMPARE(m_grid->cellId(2, Marital), 11);
    }

    void saveWritesOnlyChangedRowsAndKeepsFailedOnesFlagged()
    {
        m_grid->setRows(4);
        QList<int> written;
        // The handler answers per row whether it was written. Refusing row 3 shows that one
        // failure does not undo the others: row 1 loses its flag, row 3 keeps it, and
        // saveChanges() returns false.
        m_grid->setSaveHandler([&written](int row, bool) {
            written.append(row);
            return row != 3;
        });
        QSignalSpy pending(m_grid, &FlexGrid::pendingChanged);
        clickCell(1, Name);
        type(QStringLiteral("B"));
        clickCell(3, Name);
        type(QStringLiteral("D")); // still in the editor: the save commits it first
        QVERIFY(!m_grid->saveChanges());
        QCOMPARE(written, (QList<int>{1, 3}));
        QCOMPARE(m_grid->changedRows(), (QVector<int>{3}));
        // One row is still unsaved, so the pending state must not be reported as over.
        QCOMPARE(pending.last().at(0).toBool(), true);

        m_grid->setSaveHandler([](int, bool) { return true; });
        QVERIFY(m_grid->saveChanges());
        QVERIFY(!m_grid->hasChanges());
        QCOMPARE(pending.last().at(0).toBool(), false);
    }

    void deleteOnTheGridAsksTheScreen()
    {
        // The same key has two meanings: in an open editor it deletes text, on a cell without one
        // it asks the screen to delete the row. The grid just reports the request.
        grid::KeyRules rules;
        rules.deleteRequestsRowDelete = true;
        m_grid->setKeyRules(rules);
        QSignalSpy deletion(m_grid, &FlexGrid::deleteRequested);
        clickCell(1, Code);
        press(Qt::Key_Delete); // in the editor: deletes text
        QCOMPARE(deletion.count(), 0);
        clickCell(1, Description);
        press(Qt::Key_Delete);
        QCOMPARE(deletion.count(), 1);
        QCOMPARE(deletion.first().at(0).toInt(), 1);
    }

    void aFieldGridChoosesTheEditorPerRow()
    {
        m_grid->setColumns({Column::fixed(QStringLiteral("Field"), 1500), Column::text(QStringLiteral("Value"), 2500)});
        // The rule picks the column's description per cell, so one column can hold different
        // editors. In column 1, row 1 takes a masked edit and row 0 an edit box, and moving up has
        // to swap them.
        m_grid->setCellRule([](int row, int column) {
            if (column == 0)
                return Column::fixed(QString(), 1500);
            return row == 1 ? Column::masked(QString(), 2500, grid::SinMask) : Column::text(QString(), 2500, 30);
        });
        m_grid->setRows(2);
        clickCell(1, 1);
        QCOMPARE(focus(), m_grid->maskedEdit());
        press(Qt::Key_Up);
        QCOMPARE(focus(), m_grid->editBox());
        QCOMPARE(m_grid->editingCell(), (grid::Cell{0, 1}));
    }
};

TENMORA_TEST(TestFlexGrid)
#include "tst_FlexGrid.moc"
