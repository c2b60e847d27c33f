/*
 * Feeds single values to the grid's rule functions and compares the answers, with no grid widget:
 * the current cell, the size and the state of the editor are passed as plain arguments. Most
 * checks are tables: a slot ending in _data adds the rows, and Qt Test runs the slot of the same
 * name once for each row. Masks are the exception, since they are typed into a real QLineEdit. The
 * row flags are checked as one sequence, in which each step builds on the one before.
 */
#include "platform/ui/GridRules.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QTest>

using namespace grid;
// addColumn and QTEST carry the expected action through Qt's meta types. The macro has to stand
// outside any namespace and before the first use of the type in a table.
Q_DECLARE_METATYPE(grid::KeyAction)

namespace {
// Row first, then column, both counted from 0: move(1, 0) is the first cell of the second row.
KeyAction move(int row, int column) { return {KeyAction::MoveTo, {row, column}}; }
// For results other than a move. A cell is given where the action is about one, such as the row to
// delete.
KeyAction kind(KeyAction::Kind k, Cell cell = {}) { return {k, cell}; }
}

class TestGridRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A grid of 3 rows x 4 columns with the default rules.
    void keysMoveTheCurrentCell_data()
    {
        // Keys and modifiers are held as int, so each row casts its Qt constants; the values of a
        // row must follow in the order of these columns.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<KeyAction>("expected");
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Tab: next column") << int(Qt::Key_Tab) << none << 0 << 1 << move(0, 2);
        // In 4 columns, column 3 is the last, so {0, 3} wraps to {1, 0}.
        QTest::newRow("Tab in the last column: next row, first column") << int(Qt::Key_Tab) << none << 0 << 3 << move(1, 0);
        QTest::newRow("Tab in the last cell: leave forward") << int(Qt::Key_Tab) << none << 2 << 3 << kind(KeyAction::LeaveForward);
        // Qt reports Shift+Tab as Key_Backtab with Shift still set, so that Shift must not count
        // as a foreign modifier.
        QTest::newRow("Backtab: previous column") << int(Qt::Key_Backtab) << shift << 1 << 2 << move(1, 1);
        QTest::newRow("Backtab in the first column: row above, last column") << int(Qt::Key_Backtab) << shift << 1 << 0 << move(0, 3);
        QTest::newRow("Backtab in the first cell: leave backward") << int(Qt::Key_Backtab) << shift << 0 << 0 << kind(KeyAction::LeaveBackward);
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 1 << 1 << move(1, 2);
        // The edges differ: Right and Left at the side give the empty action, while Up and Down at
        // the ends give Stay with the current cell.
        QTest::newRow("Right in the last column stays") << int(Qt::Key_Right) << none << 1 << 3 << KeyAction{};
        QTest::newRow("Left in the first column stays") << int(Qt::Key_Left) << none << 1 << 0 << KeyAction{};
        QTest::newRow("Up") << int(Qt::Key_Up) << none << 1 << 2 << move(0, 2);
        QTest::newRow("Down in the last row stays") << int(Qt::Key_Down) << none << 2 << 2 << kind(KeyAction::Stay, {2, 2});
        QTest::newRow("Up in the first row stays") << int(Qt::Key_Up) << none << 0 << 1 << kind(KeyAction::Stay, {0, 1});
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 1 << 3 << move(2, 3);
        QTest::newRow("Enter without its rule keeps its own meaning") << int(Qt::Key_Return) << none << 0 << 0 << KeyAction{};
        // Ctrl+Tab belongs to the tabs around the grid, so Ctrl has to rule out the move that
        // plain Tab makes.
        QTest::newRow("Ctrl+Tab is no move") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 0 << 0 << KeyAction{};
        QTest::newRow("Insert without its rule") << int(Qt::Key_Insert) << none << 0 << 0 << KeyAction{};
        QTest::newRow("F5 outside a finder column") << int(Qt::Key_F5) << none << 0 << 0 << KeyAction{};
        QTest::newRow("the letter t") << int(Qt::Key_T) << none << 0 << 0 << KeyAction{};
    }
    void keysMoveTheCurrentCell()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        QFETCH(int, column);
        // 3 rows and 4 columns; then false for a column without a finder and true for a cell with
        // a floating editor.
        const KeyAction action = keyAction(KeyRules{}, key, Qt::KeyboardModifiers(modifiers), {row, column}, 3, 4,
                                           false, true);
        QTEST(action, "expected");
    }

    void tabLeavesAnEmptyGrid()
    {
        // With 0 rows there is no cell to go to, so both directions must leave at once, or the
        // focus would be caught in the grid.
        QCOMPARE(keyAction(KeyRules{}, Qt::Key_Tab, Qt::NoModifier, {}, 0, 3, false, false),
                 kind(KeyAction::LeaveForward));
        QCOMPARE(keyAction(KeyRules{}, Qt::Key_Backtab, Qt::ShiftModifier, {}, 0, 3, false, false),
                 kind(KeyAction::LeaveBackward));
    }

    void switchedRules()
    {
        // One set of rules serves the whole slot, so a switch changed further down adds to those
        // set here.
        KeyRules rules;
        rules.enterMovesLikeTab = true;
        rules.insertAddsRow = true;
        rules.deleteRequestsRowDelete = true;
        rules.arrowsMoveColumns = false;
        // Enter follows Tab's path: {0, 2} is the end of a row of 3 columns, so the next cell is
        // {1, 0}.
        QCOMPARE(keyAction(rules, Qt::Key_Return, Qt::NoModifier, {0, 2}, 3, 3, false, true), move(1, 0));
        // The keypad's Enter is another key and brings KeypadModifier, which must not stop the
        // move.
        QCOMPARE(keyAction(rules, Qt::Key_Enter, Qt::KeypadModifier, {0, 0}, 3, 3, false, true), move(0, 1));
        // Shift turns Enter round as Backtab does: from {1, 0} back to {0, 2}.
        QCOMPARE(keyAction(rules, Qt::Key_Return, Qt::ShiftModifier, {1, 0}, 3, 3, false, true), move(0, 2));
        QCOMPARE(keyAction(rules, Qt::Key_Insert, Qt::NoModifier, {1, 1}, 3, 3, false, true), kind(KeyAction::AddRow));
        QCOMPARE(keyAction(rules, Qt::Key_Delete, Qt::NoModifier, {1, 1}, 3, 3, false, false),
                 kind(KeyAction::RequestDelete, {1, 1}));
        // Delete in a floating editor deletes text, not the row.
        QCOMPARE(keyAction(rules, Qt::Key_Delete, Qt::NoModifier, {1, 1}, 3, 3, false, true), KeyAction{});
        // Column 2 is free to the right, so only the switched-off rule keeps this from being a
        // move to {1, 2}.
        QCOMPARE(keyAction(rules, Qt::Key_Right, Qt::NoModifier, {1, 1}, 3, 3, false, true), KeyAction{});
        QCOMPARE(keyAction(rules, Qt::Key_F5, Qt::NoModifier, {2, 1}, 3, 3, true, true),
                 kind(KeyAction::RequestFinder, {2, 1}));
        // A grid whose rows Up and Down do not walk leaves them to the editor at its ends too.
        rules.upDownMoveRows = false;
        // With the rule on, the last row would answer Stay and so keep the key from the editor.
        QCOMPARE(keyAction(rules, Qt::Key_Down, Qt::NoModifier, {2, 1}, 3, 3, false, true), KeyAction{});
        QCOMPARE(keyAction(rules, Qt::Key_Up, Qt::NoModifier, {0, 1}, 3, 3, false, true), KeyAction{});
    }

    // The keys that type a character, which a cell without an editor takes as nothing.
    void keysThatTypeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("types");
        QTest::newRow("a letter") << QStringLiteral("a") << int(Qt::NoModifier) << true;
        QTest::newRow("a capital") << QStringLiteral("A") << int(Qt::ShiftModifier) << true;
        QTest::newRow("a digit on the keypad") << QStringLiteral("1") << int(Qt::KeypadModifier) << true;
        QTest::newRow("a blank") << QStringLiteral(" ") << int(Qt::NoModifier) << true;
        // Ctrl+A arrives with the control character 1 as its text, so text that is not empty is no
        // proof of typing.
        QTest::newRow("Ctrl with a letter") << QStringLiteral("\x01") << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt with a letter") << QStringLiteral("a") << int(Qt::AltModifier) << false;
        QTest::newRow("Enter") << QStringLiteral("\r") << int(Qt::NoModifier) << false;
        QTest::newRow("an arrow") << QString() << int(Qt::NoModifier) << false;
    }
    void keysThatTypeText()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QTEST(typesText(text, Qt::KeyboardModifiers(modifiers)), "types");
    }

    void masksAreTranslatedForTheLineEdit_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("phone") << PhoneMask << "4165550199" << "(416) 555-0199 x    ";
        QTest::newRow("phone with extension") << PhoneMask << "41655501991234" << "(416) 555-0199 x1234";
        QTest::newRow("SIN") << SinMask << "123456789" << "123-456-789";
        // The a is refused without using up a place, so the 3 lands in the third: 12a3 fills the
        // first group with 123.
        QTest::newRow("SIN refuses letters") << SinMask << "12a3" << "123-   -   ";
        QTest::newRow("postal code") << QStringLiteral("?#? #?#") << "m5v2t6" << "m5v 2t6";
    }
    void masksAreTranslatedForTheLineEdit()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        // The widget need not be shown, as keyClicks sends the events straight to it.
        QLineEdit edit;
        edit.setInputMask(toInputMask(mask));
        QTest::keyClicks(&edit, typed);
        QTEST(edit.displayText(), "shown");
        // An untouched field shows what Qt makes of the mask; emptyMaskText has to give the same
        // text without a widget.
        QLineEdit empty;
        empty.setInputMask(toInputMask(mask));
        QCOMPARE(empty.displayText(), emptyMaskText(mask));
    }

    void emptyPhoneReadsAsTheBarePattern()
    {
        QCOMPARE(emptyMaskText(PhoneMask), QStringLiteral("(   )    -     x    "));
    }

    void rowFlagsFollowInsertedAndRemovedRows()
    {
        RowChanges changes;
        changes.reset(3);
        QVERIFY(!changes.any());
        changes.markChanged(2);
        // The insertion pushes the changed row from 2 to 3, and the new row 1 is pending by
        // itself. Removing row 0 then moves them to 0 and 2.
        changes.insert(1, true);  // a new row between
        QCOMPARE(changes.pending(), (QVector<int>{1, 3}));
        QVERIFY(changes.isNew(1));
        changes.remove(0);
        QCOMPARE(changes.pending(), (QVector<int>{0, 2}));
        changes.markSaved(0);
        QVERIFY(!changes.isNew(0));
        QCOMPARE(changes.pending(), (QVector<int>{2}));
        changes.markChanged(7); // outside the rows: ignored
        QCOMPARE(changes.count(), 3);
    }

    void committedText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("committed");
        QTest::newRow("typed text is trimmed") << int(EditorKind::EditBox) << "  Rent  " << "Rent";
        // The blanks at the end are unfilled places of the mask; trimming them would shorten the
        // pattern.
        QTest::newRow("masked text is whole") << int(EditorKind::Masked) << "(416) 555-0199 x    " << "(416) 555-0199 x    ";
    }
    void committedText()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // The slot's own name hides the function inside the class, so the call needs the
        // namespace.
        QTEST(grid::committedText(EditorKind(kind), text), "committed");
    }
};

TENMORA_TEST(TestGridRules)
#include "tst_GridRules.moc"
