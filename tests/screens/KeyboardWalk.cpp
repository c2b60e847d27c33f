#include "tests/screens/KeyboardWalk.h"

#include "platform/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace keywalk {

namespace {

// The tab widget whose page `page` is; null for any other widget.
QTabWidget *tabsOfPage(const QWidget *page)
{
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(const_cast<QWidget *>(page)) >= 0 ? tabs : nullptr;
}

// The outermost tab page of the form that holds `widget`; null for a widget on no page.
const QWidget *pageOf(const QWidget *widget, const QWidget &form)
{
    const QWidget *page = nullptr;
    for (const QWidget *up = widget; up && up != &form; up = up->parentWidget()) {
        if (tabsOfPage(up))
            page = up;
    }
    return page;
}

// Shown when its page is in front: nothing between it and the form is hidden but tab pages.
bool shownOnItsPage(const QWidget *widget, const QWidget &form)
{
    for (const QWidget *up = widget; up && up != &form; up = up->parentWidget()) {
        if (up->isHidden() && !tabsOfPage(up))
            return false;
    }
    return true;
}

QString describe(const QWidget *widget)
{
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return QStringLiteral("%1 \"%2\"").arg(name, button->text());
    return name;
}

// The outermost tab widget of the form that shows.
QTabWidget *pagesOf(QWidget &form)
{
    for (QTabWidget *tabs : form.findChildren<QTabWidget *>()) {
        if (shownOnItsPage(tabs, form) && !pageOf(tabs, form))
            return tabs;
    }
    return nullptr;
}

QString pageName(const QTabWidget *tabs, int index)
{
    return QStringLiteral("page \"%1\"").arg(tabs->tabText(index));
}

// The push buttons and grids of the form shown now, enabled.
QList<QWidget *> targetsInSight(QWidget &form)
{
    QList<QWidget *> targets;
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        // A finder button that takes no focus is reached by F5 in the box beside it.
        const bool button = qobject_cast<QPushButton *>(widget) != nullptr
                            && ((widget->focusPolicy() & Qt::TabFocus) || !widget->toolTip().contains(QLatin1String("Finder")));
        const bool grid = qobject_cast<QTableView *>(widget) != nullptr;
        if ((button || grid) && widget->isVisible() && widget->isEnabled()) {
            // A grid's own floating editors and buttons are the grid's.
            bool inGrid = false;
            for (QWidget *up = widget->parentWidget(); up && up != &form && !inGrid; up = up->parentWidget())
                inGrid = qobject_cast<QTableView *>(up) != nullptr;
            if (!inGrid)
                targets << widget;
        }
    }
    return targets;
}

// The target the focus is in: the widget itself, or the grid whose cell editor has it.
QWidget *targetOf(QWidget *focus, const QList<QWidget *> &targets)
{
    for (QWidget *up = focus; up; up = up->parentWidget()) {
        if (targets.contains(up))
            return up;
    }
    return nullptr;
}

// The control with the focus in the form; its window's focus control while another window is
// active (a modal box the harness shows is not always made active on a desktop without one).
QWidget *focused(QWidget &form)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !(focus == &form || form.isAncestorOf(focus)))
        focus = form.window()->focusWidget();
    return focus && (focus == &form || form.isAncestorOf(focus)) ? focus : nullptr;
}

// A key typed on each cell of the grid that has no editor changes nothing and moves nowhere.
// The grid is entered by keys from its current cell; the cells are reached by the arrows.
QStringList typeOnFixedCells(FlexGrid &grid)
{
    QStringList faults;
    if (grid.rowCount() == 0 || grid.currentRow() < 0)
        return faults;
    const int row = grid.currentRow();
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (grid.isColumnHidden(column) || grid.columnFor(row, column).effectiveEditor() != grid::EditorKind::None)
            continue;
        // Along the row by the arrows to the cell.
        for (int guard = grid.columnCount(); grid.currentColumn() != column && guard > 0; --guard) {
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
            QTest::keyClick(focus, grid.currentColumn() < column ? Qt::Key_Right : Qt::Key_Left);
        }
        if (grid.currentColumn() != column || grid.currentRow() != row) {
            faults << QStringLiteral("%1: the arrows do not reach the cell of row %2, column %3")
                          .arg(grid.objectName())
                          .arg(row)
                          .arg(column);
            continue;
        }
        const QString before = grid.cellText(row, column);
        const bool changed = grid.hasChanges();
        for (Qt::Key key : {Qt::Key_1, Qt::Key_Q}) {
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
            QTest::keyClick(focus, key);
        }
        if (grid.currentRow() != row || grid.currentColumn() != column || grid.cellText(row, column) != before
            || grid.hasChanges() != changed)
            faults << QStringLiteral("%1: keys typed on the cell of row %2, column %3 with no editor moved to row %4, "
                                     "column %5 or changed what it holds")
                          .arg(grid.objectName())
                          .arg(row)
                          .arg(column)
                          .arg(grid.currentRow())
                          .arg(grid.currentColumn());
    }
    return faults;
}

// Tab round the page from the focus until it comes to a control it was in before; where Tab
// stays in a box (a refused entry, a text box that takes the Tab), round the other way with
// Shift+Tab from where it began. What it reached goes into `reached`.
QStringList tabRound(QWidget &form, QList<QWidget *> &reached, QList<FlexGrid *> &typedIn)
{
    QStringList faults;
    const QList<QWidget *> targets = targetsInSight(form);
    QWidget *first = focused(form);
    if (targets.isEmpty())
        return faults;
    if (!first)
        return {QStringLiteral("the focus is not in the window")};
    // Every cell of a grid is a stop of its own: room for them all.
    int room = 40;
    for (QWidget *widget : form.findChildren<QWidget *>())
        room += widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) ? 2 : 0;
    for (QTableView *grid : form.findChildren<QTableView *>())
        room += grid->isVisible() ? grid->model()->rowCount() * grid->model()->columnCount() : 0;
    // Where the focus stands: a control, or a cell of a grid (its editor or the grid itself).
    const auto stop = [&targets](QWidget *focus) {
        if (auto *grid = qobject_cast<QTableView *>(targetOf(focus, targets)))
            return QStringLiteral("%1:%2:%3").arg(describe(grid)).arg(grid->currentIndex().row()).arg(grid->currentIndex().column());
        return QString(describe(focus) + QString::number(quintptr(focus)));
    };
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QWidget *focus = first;
        if (key == Qt::Key_Backtab) {
            first->setFocus(Qt::BacktabFocusReason);
            QApplication::processEvents();
        }
        QStringList visited;
        bool stuck = false;
        for (int left = room; left > 0 && !visited.contains(stop(focus)) && !stuck; --left) {
            visited << stop(focus);
            if (QWidget *target = targetOf(focus, targets); target && !reached.contains(target)) {
                reached << target;
                if (auto *grid = qobject_cast<FlexGrid *>(target); grid && !typedIn.contains(grid)) {
                    typedIn << grid;
                    faults << typeOnFixedCells(*grid);
                }
            }
            QTest::keyClick(focus, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget *next = focused(form);
            if (!next)
                return faults << QStringLiteral("%1 leaves the window from %2")
                                     .arg(key == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"), describe(focus));
            stuck = stop(next) == visited.last();
            focus = next;
        }
        if (!stuck)
            break;
    }
    return faults;
}

}

QStringList walk(QWidget &form)
{
    QStringList faults;
    if (!focused(form)) {
        // The window's first control, as the window comes to the front.
        form.activateWindow();
        (void)QTest::qWaitForWindowActive(form.window(), 1000);
        QWidget *first = form.nextInFocusChain();
        while (first && first != &form && !(first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
            first = first->nextInFocusChain();
        if (first)
            first->setFocus(Qt::TabFocusReason);
    }
    QList<QWidget *> reached;
    QList<FlexGrid *> typedIn;
    QList<QWidget *> expected;
    const auto lookRound = [&] {
        for (QWidget *target : targetsInSight(form)) {
            if (!expected.contains(target))
                expected << target;
        }
        faults << tabRound(form, reached, typedIn);
    };
    QTabWidget *tabs = pagesOf(form);
    if (!tabs) {
        lookRound();
    } else {
        // Page by page with Ctrl+PgDown, round to the first again; then Ctrl+PgUp back.
        QList<int> pages;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabEnabled(i) && tabs->isTabVisible(i))
                pages << i;
        }
        QList<int> seen;
        for (int step = 0; step <= pages.size() && !seen.contains(tabs->currentIndex()); ++step) {
            seen << tabs->currentIndex();
            lookRound();
            QWidget *focus = focused(form) ? focused(form) : &form;
            QTest::keyClick(focus, Qt::Key_PageDown, Qt::ControlModifier);
        }
        for (int page : std::as_const(pages)) {
            if (!seen.contains(page))
                faults << pageName(tabs, page) + QStringLiteral(" is not reached by Ctrl+PgDown");
        }
        const int at = tabs->currentIndex();
        const int before = pages.isEmpty() ? at : pages.at((pages.indexOf(at) + pages.size() - 1) % pages.size());
        QTest::keyClick(focused(form) ? focused(form) : &form, Qt::Key_PageUp, Qt::ControlModifier);
        if (tabs->currentIndex() != before)
            faults << QStringLiteral("Ctrl+PgUp from %1 shows %2, not %3")
                          .arg(pageName(tabs, at), pageName(tabs, tabs->currentIndex()), pageName(tabs, before));
        // Each page by its own letter.
        for (int page : std::as_const(pages)) {
            const QKeySequence letter = QKeySequence::mnemonic(tabs->tabText(page));
            if (letter.isEmpty())
                continue;
            QTest::keyClick(focused(form) ? focused(form) : &form, Qt::Key(letter[0].key()), Qt::AltModifier);
            if (tabs->currentIndex() != page)
                faults << QStringLiteral("%1 is not brought forward by %2, %3 is")
                              .arg(pageName(tabs, page), letter.toString(), pageName(tabs, tabs->currentIndex()));
        }
    }
    for (QWidget *target : std::as_const(expected)) {
        if (!reached.contains(target))
            faults << describe(target) + QStringLiteral(" is not reached by the keys");
    }
    return faults;
}

QStringList letters(QWidget &form, const QList<QKeySequence> &menus)
{
    struct Owner
    {
        QKeySequence letter;
        QString who;
        const QWidget *page;    // null: shown with every page
    };
    QList<Owner> owners;
    for (const QKeySequence &menu : menus)
        owners.append({menu, QStringLiteral("the menu %1").arg(menu.toString()), nullptr});
    QStringList faults;
    QStringList lacking;
    for (QTabBar *bar : form.findChildren<QTabBar *>()) {
        if (!shownOnItsPage(bar, form))
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QKeySequence letter = QKeySequence::mnemonic(bar->tabText(i));
            if (letter.isEmpty())
                lacking << bar->tabText(i);
            else
                owners.append({letter, QStringLiteral("the tab \"%1\"").arg(bar->tabText(i)), nullptr});
        }
    }
    // Hidden controls too: a button a record shows later answers its letter then.
    const auto add = [&](const QWidget *widget, const QString &text) {
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (!letter.isEmpty())
            owners.append({letter, describe(widget), pageOf(widget, form)});
    };
    for (const QAbstractButton *button : form.findChildren<QAbstractButton *>())
        add(button, button->text());
    for (const QGroupBox *box : form.findChildren<QGroupBox *>())
        add(box, box->title());
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        if (label->buddy())
            add(label, label->text());
    }
    // Two owners of a letter shown at once: a tab or a menu is shown with every page.
    for (int a = 0; a < owners.size(); ++a) {
        for (int b = a + 1; b < owners.size(); ++b) {
            const Owner &one = owners.at(a), &other = owners.at(b);
            if (one.letter == other.letter && (!one.page || !other.page || one.page == other.page)
                && !(one.who.startsWith(QLatin1String("the menu")) && other.who.startsWith(QLatin1String("the menu"))))
                faults << QStringLiteral("%1 is the letter of %2 and of %3").arg(one.letter.toString(), one.who, other.who);
        }
    }
    // A tab without a letter is one whose every letter a menu or another control has.
    for (const QString &caption : std::as_const(lacking)) {
        for (const QChar c : caption) {
            const QKeySequence letter = QKeySequence::mnemonic(QStringLiteral("&") + c);
            const bool owned = std::any_of(owners.cbegin(), owners.cend(), [&letter](const Owner &o) { return o.letter == letter; });
            if (c.isLetterOrNumber() && !owned) {
                faults << QStringLiteral("the tab \"%1\" has no letter, though %2 is free").arg(caption, letter.toString());
                break;
            }
        }
    }
    if (auto *dialog = qobject_cast<QDialog *>(&form)) {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            const QString caption = button->text().remove(QLatin1Char('&'));
            if (button->objectName() != QLatin1String("qvbOK") && caption != QLatin1String("OK"))
                continue;
            if (!button->isDefault())
                faults << describe(button) + QStringLiteral(" is the dialog's OK and does not answer Enter");
            if (QKeySequence::mnemonic(button->text()).isEmpty())
                faults << describe(button) + QStringLiteral(" is the dialog's OK and has no letter");
        }
    }
    return faults;
}

}
