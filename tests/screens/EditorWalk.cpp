#include "tests/screens/EditorWalk.h"
#include "tests/screens/CheckCellWalk.h"

#include "platform/reportengine/Printers.h"

#include "platform/ui/FlexGrid.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QValidator>

namespace walk {

namespace {

// Boxes that find or filter, or choose what a list shows, rather than hold a value of the record.
bool findsOnly(const QWidget *box)
{
    const QString name = box->objectName();
    for (const char *word : {"JumpTo", "Search", "Find", "Filter"}) {
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    // "Show Inactive", "Show All", "Show Past": what the list shows.
    return name.startsWith(QLatin1String("chkShow"));
}

// Values the walk does not change as a plain value: the only user's level (one Administrator
// must remain), and a record's status, which moves by its own road with its own question.
bool leftAlone(const QWidget *editor)
{
    const QWidget *window = editor->window();
    return editor->objectName() == QLatin1String("cboStatus")
        || (window && window->objectName() == QLatin1String("frmSecurity") && editor->objectName() == QLatin1String("cboLevel"));
}

bool insideGridOrList(const QWidget *widget)
{
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up) || qobject_cast<const QComboBox *>(up)
            || qobject_cast<const QAbstractSpinBox *>(up))
            return true;
    }
    return false;
}

// The innermost layout that holds `widget`, below `layout`.
const QLayout *layoutHolding(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return layout;
        if (const QLayout *inner = layoutHolding(item->layout(), widget))
            return inner;
    }
    return nullptr;
}

// The finder button beside the box has this tip (a "Tenant Finder").
bool finderBeside(const QWidget *box, const QString &tip)
{
    const QLayout *row = box->parentWidget() ? layoutHolding(box->parentWidget()->layout(), box) : nullptr;
    for (int i = 0; row && i < row->count(); ++i) {
        const auto *button = qobject_cast<const QAbstractButton *>(row->itemAt(i)->widget());
        if (button && button->toolTip().contains(tip))
            return true;
    }
    return false;
}

// A box with a finder button beside it names a record that must exist (a tenant, a bank, a
// document): no value of its own can be made up for it.
bool namesARecord(const QWidget *box)
{
    return finderBeside(box, QStringLiteral("Finder"));
}

// The tab widget whose page `page` is, its tab one the user can click; null for any other widget.
QTabWidget *tabsOfPage(const QWidget *page)
{
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    const int at = tabs ? tabs->indexOf(const_cast<QWidget *>(page)) : -1;
    return at >= 0 && tabs->isTabEnabled(at) && tabs->isTabVisible(at) ? tabs : nullptr;
}

// An editor the user can reach and change, holding a value of the window's own.
bool usable(const QWidget *editor)
{
    return reachable(editor) && editor->isEnabled() && !editor->objectName().isEmpty()
        && (editor->focusPolicy() & Qt::ClickFocus) && !insideGridOrList(editor) && !findsOnly(editor)
        && !namesARecord(editor) && !leftAlone(editor);
}

EditBox::EditType typeOf(const QLineEdit *box)
{
    const auto *edit = qobject_cast<const EditBox *>(box);
    return edit ? edit->editType() : EditBox::EditType::Text;
}

bool isNumberType(EditBox::EditType type)
{
    return type == EditBox::EditType::Number || type == EditBox::EditType::Amount || type == EditBox::EditType::Currency;
}

bool ofKind(EditBox::EditType type, Kind kind)
{
    switch (kind) {
    case Kind::Date: return type == EditBox::EditType::Date || type == EditBox::EditType::DateMDY;
    case Kind::Number: return isNumberType(type);
    case Kind::Text: return type == EditBox::EditType::Text || type == EditBox::EditType::Code;
    default: return false;
    }
}

// Values of the type as a user types them; each turn another.
QStringList candidates(EditBox::EditType type, int turn)
{
    switch (type) {
    case EditBox::EditType::Number: return {QString::number(7 + turn), QString::number(turn % 2)};
    case EditBox::EditType::Amount:
    case EditBox::EditType::Currency: return {QString::number(12 + turn)};
    case EditBox::EditType::Date:
    case EditBox::EditType::DateMDY: return {QLocale().toString(QDate(2026, 12, 15 + turn), EditBox::dateFormat(type))};
    case EditBox::EditType::Time: return {QStringLiteral("9:3%1 AM").arg(turn)};
    case EditBox::EditType::Code: return {QStringLiteral("ZE%1").arg(QChar(char16_t(u'D' + turn))), QString::number(turn)};
    case EditBox::EditType::Text: break;
    }
    return {QStringLiteral("Ze%1").arg(QChar(char16_t(u'd' + turn))), QString::number(turn)};
}

// The first candidate the box's own validator and length take as a complete entry.
QString valueFor(const QLineEdit *box, EditBox::EditType type, int maxLength, int turn)
{
    for (QString text : candidates(type, turn)) {
        text = text.left(maxLength);
        int at = 0;
        if (!box || !box->validator() || box->validator()->validate(text, at) == QValidator::Acceptable)
            return text;
    }
    return {};
}

// The value as it reads back, whatever format the window shows it in.
QString normalised(const QString &text, EditBox::EditType type)
{
    switch (type) {
    case EditBox::EditType::Date:
    case EditBox::EditType::DateMDY: {
        QDate date = EditBox::parseDate(text, type);
        if (!date.isValid())
            date = EditBox::parseDate(text, type == EditBox::EditType::Date ? EditBox::EditType::DateMDY : EditBox::EditType::Date);
        return date.isValid() ? date.toString(Qt::ISODate) : text.trimmed();
    }
    case EditBox::EditType::Number:
    case EditBox::EditType::Amount:
    case EditBox::EditType::Currency: {
        QString digits;
        for (QChar c : text) {
            if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
                digits += c;
        }
        return QString::number(digits.toDouble(), 'f', 2);
    }
    default:
        return text.trimmed().toUpper();
    }
}

QString checkText(bool checked) { return checked ? QStringLiteral("checked") : QStringLiteral("unchecked"); }

}

bool reachable(const QWidget *editor)
{
    if (!editor || !editor->window()->isVisible())
        return false;
    for (const QWidget *up = editor; up && !up->isWindow(); up = up->parentWidget()) {
        if (up->isHidden() && !tabsOfPage(up))
            return false;
    }
    return true;
}

bool usableGrid(const FlexGrid *grid)
{
    return reachable(grid) && grid->isEnabled() && !grid->objectName().isEmpty();
}

bool showPage(QWidget *editor)
{
    QList<QWidget *> pages;
    for (QWidget *up = editor; up && !up->isWindow(); up = up->parentWidget()) {
        if (up->isHidden() && tabsOfPage(up))
            pages.prepend(up);
    }
    // The outer page first: the inner tabs are seen once it is in front.
    for (QWidget *page : pages) {
        QTabWidget *tabs = tabsOfPage(page);
        const int at = tabs->indexOf(page);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(at).center());
        QApplication::processEvents();
        if (tabs->currentIndex() != at)
            return false;
    }
    return !editor || editor->isVisible();
}

namespace {

// The tab page the editor sits on, null for one on no tab.
const QWidget *pageOf(const QWidget *editor)
{
    for (const QWidget *up = editor; up && !up->isWindow(); up = up->parentWidget()) {
        if (tabsOfPage(up))
            return up;
    }
    return nullptr;
}

// Whether `editor` is on the `nth` page met so far (pages counted in `pages` as they are met).
bool onNthPage(const QWidget *editor, int nth, QList<const QWidget *> &pages)
{
    const QWidget *page = pageOf(editor);
    if (!pages.contains(page))
        pages << page;
    return pages.indexOf(page) == nth;
}

// A text box whose entry the window reads as a number (the wanted floor: "abc" is any floor):
// the user types a number there.
bool readAsNumber(const QLineEdit *box)
{
    return box->objectName() == QLatin1String("txtWLFloor");
}

Typed typeInBox(QWidget &form, Kind kind, int turn, int nth)
{
    Typed t;
    QList<const QWidget *> pages;
    for (QLineEdit *box : form.findChildren<QLineEdit *>()) {
        if (!usable(box) || box->isReadOnly() || box->echoMode() != QLineEdit::Normal || !box->inputMask().isEmpty()
            || !ofKind(typeOf(box), kind))
            continue;
        const EditBox::EditType valueType = readAsNumber(box) ? EditBox::EditType::Number : typeOf(box);
        const QString text = valueFor(box, valueType, box->maxLength(), turn);
        if (text.isEmpty() || !onNthPage(box, nth, pages))
            continue;
        t.editor = box;
        t.kind = kind;
        t.name = box->objectName();
        t.type = typeOf(box);
        t.text = text;
        t.expected = normalised(text, t.type);
        typeInto(box, text);
        return t;
    }
    return t;
}

// Steps away from the choice shown, each turn a choice further; up where there is no room below.
int stepsFor(const QComboBox *combo, int turn, bool *up)
{
    const int at = combo->currentIndex();
    const int steps = std::max(1, std::min(turn, std::max(at, combo->count() - 1 - at)));
    *up = at + steps > combo->count() - 1;
    return steps;
}

// A drop-down changed by keys: each turn a choice further from the one shown.
Typed typeInCombo(QWidget &form, int turn, int nth)
{
    Typed t;
    QList<const QWidget *> pages;
    for (QComboBox *combo : form.findChildren<QComboBox *>()) {
        if (!usable(combo) || combo->count() < 2 || !onNthPage(combo, nth, pages) || !showPage(combo))
            continue;
        combo->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        bool up = false;
        const int steps = stepsFor(combo, turn, &up);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(combo, up ? Qt::Key_Up : Qt::Key_Down);
        t.editor = combo;
        t.kind = Kind::Combo;
        t.name = combo->objectName();
        t.text = combo->currentText();
        t.expected = normalised(t.text, EditBox::EditType::Text);
        t.choice = combo->currentData().toString();
        return t;
    }
    return t;
}

Typed typeInCheck(QWidget &form, int nth)
{
    Typed t;
    QList<const QWidget *> pages;
    for (QCheckBox *check : form.findChildren<QCheckBox *>()) {
        if (!usable(check) || !(check->focusPolicy() & Qt::TabFocus) || !onNthPage(check, nth, pages) || !showPage(check))
            continue;
        check->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(check, Qt::Key_Space);
        t.editor = check;
        t.kind = Kind::Check;
        t.name = check->objectName();
        t.text = QStringLiteral("Space");
        t.expected = checkText(check->isChecked());
        return t;
    }
    return t;
}

bool cellOfKind(EditBox::EditType type, Kind kind, bool textOnly)
{
    switch (kind) {
    case Kind::DateCell: return ofKind(type, Kind::Date);
    case Kind::AmountCell: return isNumberType(type);
    default: return !textOnly || type == EditBox::EditType::Text;
    }
}

// A cell of the column opens an editor of the kind: a drop-down with choices, or an edit box of
// the kind's type (a text one only, when `textOnly`).
bool opensKind(const grid::Column &c, Kind kind, bool textOnly)
{
    if (kind == Kind::DropCell)
        return c.effectiveEditor() == grid::EditorKind::DropDown && !c.items.isEmpty();
    return c.effectiveEditor() == grid::EditorKind::EditBox && !c.finder && cellOfKind(c.editType, kind, textOnly);
}

// A record's status in a grid (an offer's), which moves by its own road with its own question, as
// the status box does.
bool statusCell(const FlexGrid &grid, int row, int column)
{
    const QTableWidgetItem *caption = grid.verticalHeaderItem(row);
    return grid.columnFor(row, column).title.trimmed() == QLatin1String("Status")
        || (caption && caption->text().trimmed() == QLatin1String("Status"));
}

// The cell opens an editor of the kind that the walk types into.
bool typedCell(const FlexGrid &grid, int row, int column, Kind kind, bool textOnly)
{
    return opensKind(grid.columnFor(row, column), kind, textOnly) && !statusCell(grid, row, column);
}

bool hasOpenCell(const FlexGrid &grid, Kind kind)
{
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            if (typedCell(grid, row, column, kind, false))
                return true;
        }
    }
    return false;
}

// A choice made by keys in the drop-down open on the cell: its list opened (F4), stepped through
// and taken with Enter, as the user does.
void chooseInCell(FlexGrid *grid, int turn)
{
    QComboBox *drop = grid->dropDown();
    drop->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    bool up = false;
    const int steps = stepsFor(drop, turn, &up);
    QTest::keyClick(drop, Qt::Key_F4);
    QApplication::processEvents();
    QWidget *list = drop->view()->isVisible() ? static_cast<QWidget *>(drop->view()) : drop;
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(list, up ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
}

// The grid has columns of the kind though none of its cells opens one yet (a blank row that
// entering the grid stores, as the tenant's schedules have).
bool closedToKind(const FlexGrid &grid, Kind kind)
{
    const QVector<grid::Column> &columns = grid.columnDefinitions();
    return grid.rowCount() > 0
        && std::any_of(columns.cbegin(), columns.cend(), [kind](const grid::Column &c) { return opensKind(c, kind, false); });
}

// Enters the grid as the user does, by a click on its first cell; true when a cell of the kind
// opens then.
bool enterGrid(FlexGrid &grid, Kind kind)
{
    if (!showPage(&grid))
        return false;
    grid.scrollToTop();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 0)).center());
    QApplication::processEvents();
    if (hasOpenCell(grid, kind))
        return true;
    // A grid that adds a row only by Insert (the move screen's rent schedule) is given it.
    QTest::keyClick(&grid, Qt::Key_Insert);
    QApplication::processEvents();
    return hasOpenCell(grid, kind);
}

// Types a value into each empty cell of the row that opens an edit box, but `skip`, and leaves it.
// Its dates run forward from the new year, each a year after the one before (a period's start,
// then its end), so none has passed.
void fillRow(FlexGrid *grid, int row, int skip, int turn)
{
    int years = 0;
    for (int column = 0; column < grid->columnCount(); ++column) {
        const grid::Column c = grid->columnFor(row, column);
        if (column == skip || !grid->cellText(row, column).trimmed().isEmpty() || !opensKind(c, Kind::Cell, false))
            continue;
        const QString text = ofKind(c.editType, Kind::Date)
            ? QLocale().toString(QDate(QDate::currentDate().year() + 1 + years++, 1, 1), EditBox::dateFormat(c.editType))
            : valueFor(nullptr, c.editType, c.maxLength > 0 ? c.maxLength : 32767, turn);
        if (!text.isEmpty())
            walk::typeIntoCell(grid, row, column, text);
    }
}

// Where in the grid the kind is typed, each a turn of its own: each column of drop-downs (a
// payment's type, its due day, its pay day), found in the column definitions while the grid is
// closed; any one cell (-1) for the other kinds.
QList<int> columnsOfKind(const FlexGrid &grid, Kind kind, bool open)
{
    if (kind != Kind::DropCell)
        return {-1};
    QList<int> columns;
    for (int column = 0; column < grid.columnCount(); ++column) {
        bool opens = !open && opensKind(grid.columnDefinitions().value(column), kind, false);
        for (int row = 0; open && row < grid.rowCount() && !opens; ++row)
            opens = typedCell(grid, row, column, kind, false);
        if (opens)
            columns << column;
    }
    return columns;
}

// The first cell that opens an editor of the kind in the `nth` grid the user reaches with such
// cells (for drop-downs: in the `nth` column of them), typed into with the editor left open (a
// drop-down's choice is taken as it is made). A grid whose cells of the kind open only once the
// user is in it counts among them, and is entered when it is the one; one that stays closed then
// is passed over.
Typed typeInCell(QWidget &form, Kind kind, int turn, int nth)
{
    Typed t;
    int grids = 0;
    for (FlexGrid *grid : form.findChildren<FlexGrid *>()) {
        if (!usableGrid(grid))
            continue;
        const bool open = hasOpenCell(*grid, kind);
        if (!open && !closedToKind(*grid, kind))
            continue;
        const QList<int> columns = columnsOfKind(*grid, kind, open);
        if (nth - grids >= columns.size()) {
            grids += static_cast<int>(columns.size());
            continue;
        }
        const int only = columns.at(nth - grids);
        if (!open && !enterGrid(*grid, kind))
            continue;
        grids += static_cast<int>(columns.size());
        // The row entering the grid added is filled as the user fills a new row: its other cells
        // first, the one read back last.
        const int added = open ? -1 : grid->currentRow();
        // A name first: a row without one is refused whatever else it holds.
        for (bool textOnly : {true, false})
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                const grid::Column c = grid->columnFor(row, column);
                if ((only >= 0 && column != only) || !typedCell(*grid, row, column, kind, textOnly))
                    continue;
                const bool drop = kind == Kind::DropCell;
                const QString text = drop ? QString() : valueFor(nullptr, c.editType, c.maxLength > 0 ? c.maxLength : 32767, turn);
                QWidget *editor = drop ? static_cast<QWidget *>(grid->dropDown()) : grid->editBox();
                if ((!drop && text.isEmpty()) || !showPage(grid) || !grid->moveTo(row, column) || editor->isHidden()
                    || !(grid->editingCell() == grid::Cell{row, column}))
                    continue;
                t.editor = editor;
                t.kind = kind;
                t.name = grid->objectName();
                t.row = row;
                t.column = column;
                t.type = drop ? EditBox::EditType::Text : c.editType;
                if (drop) {
                    const QString before = grid->dropDown()->currentText();
                    chooseInCell(grid, turn);
                    t.text = grid->dropDown()->currentText();
                    t.expected = normalised(t.text, t.type);
                    if (t.text == before)
                        t.text += QStringLiteral(" (the keys left the choice as it was)");
                    return t;
                }
                if (row == added) {
                    fillRow(grid, row, column, turn);
                    grid->moveTo(row, column);
                }
                t.text = text;
                t.expected = normalised(text, t.type);
                if (!walk::typeIntoCell(grid, row, column, text))
                    t.text += QStringLiteral(" (the cell's editor shows \"%1\")").arg(grid->editBox()->text());
                return t;
            }
        }
    }
    return t;
}

// A visible grid of the form with a finder column.
bool rowNamesARecord(QWidget &form)
{
    for (FlexGrid *grid : form.findChildren<FlexGrid *>()) {
        if (!reachable(grid))
            continue;
        for (const grid::Column &c : grid->columnDefinitions()) {
            if (c.finder && !c.readOnly)
                return true;
        }
    }
    return false;
}

}

namespace {

// The list's first record, a group opened down to the first record in it; invalid for an empty list.
QModelIndex firstRecord(QTreeView *tree)
{
    QModelIndex index = tree->model()->index(0, 0);
    for (int depth = 0; index.isValid() && depth < 4; ++depth) {
        tree->expand(index);
        QApplication::processEvents();
        const QModelIndex child = tree->model()->index(0, 0, index);
        if (!child.isValid())
            break;
        index = child;
    }
    return index;
}

}

bool showInactive(QWidget &form)
{
    auto *inactive = form.findChild<QCheckBox *>(QStringLiteral("chkShowInactive"));
    if (!inactive || !inactive->isVisible() || !inactive->isEnabled() || inactive->isChecked())
        return false;
    QTest::mouseClick(inactive, Qt::LeftButton, {}, inactive->rect().center());
    QApplication::processEvents();
    return true;
}

bool pickFirstRecord(QWidget &form)
{
    for (QTreeView *tree : form.findChildren<QTreeView *>()) {
        if (!tree->isVisible() || !tree->objectName().startsWith(QLatin1String("tvw")) || !tree->model())
            continue;
        QModelIndex index = firstRecord(tree);
        if (!index.isValid() && showInactive(form))
            index = firstRecord(tree);
        if (!index.isValid())
            continue;
        tree->scrollTo(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
        QApplication::processEvents();
        return true;
    }
    return false;
}

QString seededTenant() { return QStringLiteral("T100"); }

bool nameTheTenant(QWidget &form)
{
    for (QLineEdit *box : form.findChildren<QLineEdit *>()) {
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() || !box->text().trimmed().isEmpty()
            || !finderBeside(box, QStringLiteral("Tenant Finder")))
            continue;
        typeInto(box, seededTenant());
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        return true;
    }
    return false;
}

const std::vector<Kind> &kinds()
{
    // A grid's drop-down first: a row (a notice) counts once its type is chosen.
    static const std::vector<Kind> all = {Kind::Text,     Kind::Date, Kind::Number,   Kind::Combo,      Kind::Check,
                                          Kind::DropCell, Kind::Cell, Kind::DateCell, Kind::AmountCell, Kind::CheckCell};
    return all;
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text: return "text box";
    case Kind::Date: return "date box";
    case Kind::Number: return "number box";
    case Kind::Combo: return "drop-down";
    case Kind::Check: return "check box";
    case Kind::Cell: return "grid cell";
    case Kind::DateCell: return "date cell";
    case Kind::AmountCell: return "amount cell";
    case Kind::DropCell: return "drop-down cell";
    case Kind::CheckCell: return "check cell";
    }
    return "";
}

bool isCell(Kind kind)
{
    return kind == Kind::Cell || kind == Kind::DateCell || kind == Kind::AmountCell || kind == Kind::DropCell
        || kind == Kind::CheckCell;
}

QString Typed::where() const
{
    return isCell(kind) ? QStringLiteral("%1 cell (%2, %3)").arg(name).arg(row).arg(column) : name;
}

QString Typed::readBack(QWidget &form) const
{
    if (isCell(kind)) {
        auto *grid = form.findChild<FlexGrid *>(name);
        if (grid && kind == Kind::CheckCell) {
            showInactive(form);
            return tickShown(*grid, row, column);
        }
        return grid ? normalised(grid->cellText(row, column), type) : QStringLiteral("(no grid %1)").arg(name);
    }
    switch (kind) {
    case Kind::Combo: {
        auto *combo = form.findChild<QComboBox *>(name);
        return combo ? normalised(combo->currentText(), type) : QStringLiteral("(no drop-down %1)").arg(name);
    }
    case Kind::Check: {
        auto *check = form.findChild<QCheckBox *>(name);
        return check ? checkText(check->isChecked()) : QStringLiteral("(no check box %1)").arg(name);
    }
    default: {
        auto *box = form.findChild<QLineEdit *>(name);
        return box ? normalised(box->text(), type) : QStringLiteral("(no box %1)").arg(name);
    }
    }
}

void typeInto(QLineEdit *box, const QString &text)
{
    showPage(box);
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, text);
}

bool typeIntoCell(FlexGrid *grid, int row, int column, const QString &text)
{
    if (!grid || text.isEmpty() || !showPage(grid) || !grid->moveTo(row, column))
        return false;
    // Escape with nothing typed closes the editor; the grid keeps the focus on the cell.
    if (grid->editBox()->isVisible())
        QTest::keyClick(grid->editBox(), Qt::Key_Escape);
    grid->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(grid, text.left(1));
    QWidget *focus = QApplication::focusWidget();
    if (text.size() > 1 && focus)
        QTest::keyClicks(focus, text.mid(1));
    return grid->editingCell() == grid::Cell{row, column} && grid->editBox()->isVisible()
        && grid->editBox()->text() == text;
}

Typed typeIn(QWidget &form, Kind kind, int turn, int nth)
{
    pickFirstRecord(form);
    switch (kind) {
    case Kind::Combo: return typeInCombo(form, turn, nth);
    case Kind::Check: return typeInCheck(form, nth);
    case Kind::CheckCell: {
        // A record unticked on an earlier road may have left the list: the user shows it again.
        const Typed t = tickIn(form, nth);
        return t.isValid() || !showInactive(form) ? t : tickIn(form, nth);
    }
    case Kind::Text:
    case Kind::Date:
    case Kind::Number: return typeInBox(form, kind, turn, nth);
    default: break;
    }
    Typed t = typeInCell(form, kind, turn, nth);
    if (!t.isValid() && nth == 0 && addRow(form))
        t = typeInCell(form, kind, turn, nth);
    return t;
}

bool addRow(QWidget &form)
{
    // An empty company has no record for a row that names one through a finder (a charge type).
    if (rowNamesARecord(form))
        return false;
    for (const char *name : {"qvbAdd", "qvbNew"}) {
        auto *add = form.findChild<QAbstractButton *>(QLatin1String(name));
        if (!add || !add->isVisible() || !add->isEnabled())
            continue;
        QTest::mouseClick(add, Qt::LeftButton);
        return true;
    }
    return false;
}

// Windows whose OK does something else than store what was typed: signs on, changes a password,
// sets a company up, adds a report, hands its choices back to the screen that asked (the tax
// settings), or only closes (the connection settings are stored by a successful test).
static bool okIsNoSave(const QString &screen)
{
    static const QStringList names = {QStringLiteral("frmLogin"), QStringLiteral("frmAbout"), QStringLiteral("frmChangePWD"),
                                      QStringLiteral("frmPassword"), QStringLiteral("DBSetup frmPassword"),
                                      QStringLiteral("frmAdmin"), QStringLiteral("frmSetup"), QStringLiteral("frmAdd"),
                                      QStringLiteral("frmConnect"), QStringLiteral("frmTax")};
    return names.contains(screen);
}

OnClose onClose(const QString &screen)
{
    // The list editors write their rows as the user leaves them, and so on closing, unasked.
    static const QStringList writing = {QStringLiteral("frmOption"), QStringLiteral("frmIncome"), QStringLiteral("frmProrated"),
                                        QStringLiteral("frmScale"), QStringLiteral("frmOptFields")};
    if (writing.contains(screen))
        return OnClose::WritesUnasked;
    // The users' dialog closes on a complete entry without a question and keeps nothing of it.
    if (screen == QLatin1String("frmSecurity"))
        return OnClose::DropsUnasked;
    return OnClose::Asks;
}

QAbstractButton *saveButton(QWidget &form, const QString &screen)
{
    for (const char *name : {"qvbSave", "qvbOK", "qvbUpdate"}) {
        if (okIsNoSave(screen) && QLatin1String(name) == QLatin1String("qvbOK"))
            continue;
        auto *button = form.findChild<QAbstractButton *>(QLatin1String(name));
        if (button && button->isVisible())
            return button;
    }
    // A details window's Delete is its Update while a document is edited.
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        if (button->isVisible() && QString(button->text()).remove(QLatin1Char('&')) == QLatin1String("Update"))
            return button;
    }
    return nullptr;
}

bool asksToSave(QWidget &form)
{
    auto *save = form.findChild<QAbstractButton *>(QStringLiteral("qvbSave"));
    return save && save->isVisible();
}

QLineEdit *firstDateBox(QWidget &form)
{
    for (auto *box : form.findChildren<EditBox *>()) {
        if (box->isDateType() && usable(box) && !box->isReadOnly())
            return box;
    }
    return nullptr;
}

QString unkeptOnThisMachine(const QString &screen)
{
    // Unticked with no printer picked from the list, the box keeps the printer stored before: here
    // the default printer, which reads back ticked. With no printer installed none can be picked.
    if (screen == QLatin1String("frmPrinter") && reportengine::Printers::provider().installed().isEmpty())
        return QStringLiteral("no printer installed here: \"Use the Default Printer.\" unticked with none picked "
                              "keeps the default printer, which reads back ticked");
    return {};
}

}
