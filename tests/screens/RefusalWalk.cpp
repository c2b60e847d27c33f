#include "tests/screens/RefusalWalk.h"

#include "tests/screens/EditorWalk.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/ScreenTable.h"
#include "tests/support/ScriptedDialogs.h"

#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/WindowKeys.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace walk {

int otherTab(QWidget *widget, QTabWidget **tabsOut)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(up);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (i != tabs->currentIndex() && tabs->isTabEnabled(i) && tabs->isTabVisible(i)) {
                *tabsOut = tabs;
                return i;
            }
        }
    }
    return -1;
}

const char *afterName(After after)
{
    switch (after) {
    case After::OtherTab: return "another tab clicked";
    case After::MenuKey: return "a menu opened by its Alt key";
    case After::CloseBox: return "the close box";
    case After::Save: return "Save";
    }
    return "";
}

namespace {

// An entry no box of its kind takes: no calendar has "Quinn", and "3OO" is no amount; nor may a
// user type an amount a cent beyond 999,999,999.99.
QString badEntry(EditBox::EditType type, Entry entry)
{
    if (entry == Entry::TooLarge)
        return QStringLiteral("1,000,000,000.00");
    const bool date = type == EditBox::EditType::Date || type == EditBox::EditType::DateMDY;
    return date ? QStringLiteral("Quinn") : QStringLiteral("3OO");
}

QString badEntry(const EditBox &box, Entry entry)
{
    return badEntry(box.editType(), entry);
}

bool isMoney(EditBox::EditType type)
{
    return type == EditBox::EditType::Amount || type == EditBox::EditType::Currency;
}

// The date and money boxes of a window the user can type in (a grid's own editor is the grid's);
// the money boxes only for an amount too large.
QList<EditBox *> refusableBoxes(QWidget &form, Entry entry)
{
    QList<EditBox *> boxes;
    for (EditBox *box : form.findChildren<EditBox *>()) {
        if (!((box->isDateType() && entry == Entry::Unreadable) || box->isMoneyType()) || !box->isEnabled()
            || box->isReadOnly())
            continue;
        bool inGrid = false;
        for (QWidget *up = box->parentWidget(); up && up != &form && !inGrid; up = up->parentWidget())
            inGrid = qobject_cast<FlexGrid *>(up) != nullptr;
        if (!inGrid)
            boxes << box;
    }
    return boxes;
}

bool isQuestion(const Dialogs::Request &box)
{
    return box.buttons == Dialogs::Buttons::YesNo || box.buttons == Dialogs::Buttons::YesNoCancel;
}

QStringList refusals(const ScriptedDialogs &dialogs)
{
    QStringList texts;
    for (const Dialogs::Request &box : dialogs.shown()) {
        if (!isQuestion(box))
            texts << box.text;
    }
    return texts;
}

// Waits for the focus to settle in `box`, as the user sees it once the boxes have gone.
bool focusComesTo(QWidget *widget)
{
    const QPointer<QWidget> box(widget);
    return QTest::qWaitFor([box] { return box && QApplication::focusWidget() == box && box->isVisible(); }, 1000);
}

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("nowhere");
    return QStringLiteral("%1 (%2)").arg(focus->objectName(), focus->isVisible() ? QStringLiteral("visible")
                                                                                 : QStringLiteral("hidden"));
}

// Where the entry is typed: a box of the window, or a cell of a grid and the grid's editor over it.
struct Target
{
    QPointer<EditBox> box;
    QPointer<FlexGrid> grid;
    int row = -1;
    int column = -1;

    QString name() const
    {
        if (grid)
            return QStringLiteral("%1 cell (%2, %3)").arg(grid->objectName()).arg(row).arg(column);
        return box ? box->objectName() : QStringLiteral("the box");
    }
    bool isCell() const { return row >= 0; }
    // The cell's value, which a refused entry leaves as it was.
    QString cellText() const { return grid ? grid->cellText(row, column) : QString(); }
};

// A cell typed into by its edit box, which takes dates or money only (money only for an amount
// too large).
bool refuses(const grid::Column &c, Entry entry)
{
    const bool date = c.editType == EditBox::EditType::Date || c.editType == EditBox::EditType::DateMDY;
    const bool kind = (date && entry == Entry::Unreadable) || isMoney(c.editType);
    return kind && c.effectiveEditor() == grid::EditorKind::EditBox && !c.finder;
}

// A visible grid of the window with a column of such cells.
bool hasRefusingColumn(QWidget &form, Entry entry)
{
    for (FlexGrid *grid : form.findChildren<FlexGrid *>()) {
        if (reachable(grid) && grid->isEnabled()
            && std::any_of(grid->columnDefinitions().cbegin(), grid->columnDefinitions().cend(),
                           [entry](const grid::Column &c) { return refuses(c, entry); }))
            return true;
    }
    return false;
}

// The date and money cells of the window's visible grids, the first row of each column.
QList<Target> refusableCells(QWidget &form, Entry entry)
{
    QList<Target> cells;
    for (FlexGrid *grid : form.findChildren<FlexGrid *>()) {
        if (!reachable(grid) || !grid->isEnabled())
            continue;
        QSet<int> columns;
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (!refuses(grid->columnFor(row, column), entry) || columns.contains(column))
                    continue;
                columns.insert(column);
                cells << Target{grid->editBox(), grid, row, column};
            }
        }
    }
    return cells;
}

class Walk
{
public:
    Walk(ScreenFixture &f, const OpenedScreen &o, After after, const QString &screen, Entry entry)
        : m_f(f), m_window(o.window), m_form(o.form), m_after(after), m_screen(screen), m_entry(entry)
    {
    }

    QStringList faults;
    int refusing = 0;  // boxes that refused their entry
    int tried = 0;     // of them, those the user's move could be made from

    void run()
    {
        // A record screen opens on no record: a new one is typed in.
        if (refusableBoxes(*m_form, m_entry).isEmpty()) {
            auto *add = m_form->findChild<QAbstractButton *>(QStringLiteral("qvbNew"));
            if (add && add->isVisible() && add->isEnabled()) {
                add->click();
                QCoreApplication::processEvents();
                m_f.dialogs().clear();
            }
        }
        for (EditBox *found : refusableBoxes(*m_form, m_entry)) {
            if (!m_window || !m_window->isVisible())
                return;
            tryTarget(Target{found, {}, -1, -1});
        }
        // An empty list of rows: one is added to type in.
        QList<Target> cells = refusableCells(*m_form, m_entry);
        if (cells.isEmpty() && hasRefusingColumn(*m_form, m_entry) && m_window && m_window->isVisible() && addRow(*m_form)) {
            QCoreApplication::processEvents();
            m_f.dialogs().clear();
            cells = refusableCells(*m_form, m_entry);
        }
        for (const Target &cell : cells) {
            if (!m_window || !m_window->isVisible())
                return;
            tryTarget(cell);
        }
    }

private:
    QString where(const Target &t) const
    {
        return QStringLiteral("%1 after %2").arg(t.name(), QString::fromLatin1(afterName(m_after)));
    }

    // Types the entry, as the user does, into a box put in front with the focus in it, or into
    // a cell whose editor its first key opens.
    bool typeBad(const Target &t)
    {
        const QPointer<EditBox> box = t.box;
        if (t.isCell()) {
            return t.grid && showPage(t.grid)
                && typeIntoCell(t.grid, t.row, t.column, badEntry(t.grid->columnFor(t.row, t.column).editType, m_entry));
        }
        // Tabs clicked as the user does; a report's frame is the one its chosen report shows.
        if (box && !showPage(box)) {
            LeaveCheck::bringForward(box);
            QCoreApplication::processEvents();
        }
        if (!box || !box->isVisible())
            return false;
        box->setFocus(Qt::OtherFocusReason);
        if (!focusComesTo(box))
            return false;
        box->selectAll();
        QTest::keyClicks(box, badEntry(*box, m_entry));
        return box && box->text() == badEntry(*box, m_entry);
    }

    // The typing goes: the box shows what it held, the cell's editor the cell's value.
    void restore(const Target &t, const QString &before)
    {
        if (!t.box)
            return;
        t.box->setText(before);
    }

    // The focus is back where the entry was refused: in the box, or in the editor open on its cell.
    bool focusBack(const Target &t)
    {
        if (!focusComesTo(t.box))
            return false;
        return !t.isCell() || (t.grid && t.grid->editingCell() == grid::Cell{t.row, t.column});
    }

    void tryTarget(const Target &t)
    {
        const QPointer<EditBox> box = t.box;
        if (!box)
            return;
        const QString before = t.isCell() ? t.cellText() : box->text();
        if (!typeBad(t)) {
            restore(t, before);
            return;
        }
        const QString bad = box->text();
        // The box refuses the entry when a save takes it: one box that says why.
        m_f.dialogs().clear();
        if (LeaveCheck::takeEntry(m_form)) {
            // No calendar has the entry, and no amount: a save that takes it stores what the user never
            // meant. A window without a save (a list's filter) only shows; a grid stores its cells.
            if (saveButton(*m_form, m_screen) || t.isCell())
                faults << QStringLiteral("%1: a save takes \"%2\" without a word").arg(t.name(), bad);
            restore(t, before);
            return;
        }
        ++refusing;
        const QStringList said = refusals(m_f.dialogs());
        if (said.size() != 1)
            faults << QStringLiteral("%1 refused by a save shows %2 boxes").arg(t.name()).arg(said.size());
        if (m_entry == Entry::TooLarge && !m_f.dialogs().shown().isEmpty()
            && m_f.dialogs().shown().first().title != QLatin1String("Invalid Input"))
            faults << QStringLiteral("%1 refuses \"%2\" with \"%3\", not the invalid amount's box")
                          .arg(t.name(), bad, m_f.dialogs().shown().first().title);
        if (!focusBack(t)) {
            faults << QStringLiteral("%1 refused: the focus is in %2").arg(t.name(), focusName());
            return;
        }
        // Typed again, fresh: the user's move comes straight after.
        box->selectAll();
        QTest::keyClicks(box, bad);
        m_f.dialogs().clear();
        if (userMoves(t))
            check(t, said.value(0), before);
        if (box && m_window && m_window->isVisible()) {
            restore(t, before);
            box->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
        }
        m_f.dialogs().clear();
    }

    // The move the row is about; false when the window offers no such move from the box.
    bool userMoves(const Target &t)
    {
        const QPointer<EditBox> box = t.box;
        switch (m_after) {
        case After::OtherTab: {
            QTabWidget *tabs = nullptr;
            const int other = otherTab(t.isCell() ? static_cast<QWidget *>(t.grid) : box.data(), &tabs);
            if (other < 0)
                return false;
            m_page = tabs->currentIndex();
            m_tabs = tabs;
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(other).center());
            break;
        }
        case After::MenuKey: {
            QList<QKeySequence> letters;
            if (auto *main = qobject_cast<QMainWindow *>(m_window->window()); main && main->menuBar())
                letters << WindowKeys::menuLetters(*main->menuBar());
            const int letter = letters.isEmpty() ? Qt::Key_F : letters.first()[0].key();
            m_text = box->text();
            QTest::keyClick(box.data(), Qt::Key(letter), Qt::AltModifier);
            QCoreApplication::processEvents();
            for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i)
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            if (auto *main = qobject_cast<QMainWindow *>(m_window->window()); main && main->menuBar()
                && main->menuBar()->activeAction())
                QTest::keyClick(main->menuBar(), Qt::Key_Escape);
            break;
        }
        case After::CloseBox:
            m_window->close();
            break;
        case After::Save: {
            // A window without a Save stores a cell as it is left.
            QAbstractButton *save = saveButton(*m_form, m_screen);
            if (save && save->isEnabled())
                QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
            else if (t.isCell() && !save)
                QTest::keyClick(box.data(), Qt::Key_Tab);
            else
                return false;
            break;
        }
        }
        ++tried;
        return true;
    }

    void check(const Target &t, const QString &refusal, const QString &before)
    {
        const QPointer<EditBox> box = t.box;
        const QStringList said = refusals(m_f.dialogs());
        if (t.isCell() && t.grid && t.cellText() != before)
            faults << QStringLiteral("%1 put \"%2\" in the cell").arg(where(t), t.cellText());
        if (m_after == After::MenuKey) {
            if (!said.isEmpty())
                faults << QStringLiteral("%1 shows %2").arg(where(t), said.join(QStringLiteral(" | ")));
            if (box && box->text() != m_text)
                faults << QStringLiteral("%1 changed the entry to \"%2\"").arg(where(t), box->text());
        } else if (m_after == After::CloseBox && (!m_window || !m_window->isVisible())) {
            // Closed with its entry dropped, as a window without a close question is.
            if (!said.isEmpty())
                faults << QStringLiteral("%1 closed the window after %2").arg(where(t), said.join(QStringLiteral(" | ")));
            return;
        } else if (said != QStringList{refusal}) {
            faults << QStringLiteral("%1 shows [%2], not the one refusal [%3]")
                          .arg(where(t), said.join(QStringLiteral(" | ")), refusal);
        }
        if (!m_window || !m_window->isVisible()) {
            faults << QStringLiteral("%1 closed the window").arg(where(t));
            return;
        }
        if (!focusBack(t))
            faults << QStringLiteral("%1 leaves the focus in %2").arg(where(t), focusName());
        if (m_after == After::OtherTab && m_tabs && m_tabs->currentIndex() != m_page && !(box && box->isVisible()))
            faults << QStringLiteral("%1 shows another page").arg(where(t));
    }

    ScreenFixture &m_f;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_form;
    After m_after;
    QString m_screen;
    Entry m_entry;
    QPointer<QTabWidget> m_tabs;
    int m_page = -1;
    QString m_text;
};

}

Refusals refuseEach(ScreenFixture &f, const OpenedScreen &o, After after, const QString &screen, Entry entry)
{
    Walk walk(f, o, after, screen, entry);
    walk.run();
    return {walk.faults, walk.refusing, walk.tried};
}

}
