#include "platform/ui/WindowKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QTabBar>

#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"

#include <QDialog>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <functional>

namespace WindowKeys {

namespace {

class EnterMovesOn : public QObject
{
public:
    explicit EnterMovesOn(QWidget *field) : QObject(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *field = static_cast<QWidget *>(watched);
        // As Tab: the next control in the tab chain takes the focus.
        QWidget *next = field->nextInFocusChain();
        while (next && next != field
               && !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(field->window()) && next->isEnabled()))
            next = next->nextInFocusChain();
        if (next && next != field)
            next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

bool isLetterOrDigit(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

class MenuBarFirst : public QObject
{
public:
    explicit MenuBarFirst(QMainWindow &main) : QObject(&main), m_main(main) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::KeyPress)
            return altKeyNothingTakes(static_cast<QWidget *>(watched), *static_cast<QKeyEvent *>(event));
        if (event->type() != QEvent::Shortcut)
            return false;
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (!shortcut->isAmbiguous() || static_cast<QWidget *>(watched)->window() != &m_main)
            return false;
        for (QAction *menu : m_main.menuBar()->actions()) {
            if (menu->isVisible() && menu->isEnabled() && QKeySequence::mnemonic(menu->text()) == shortcut->key()) {
                m_main.menuBar()->setActiveAction(menu);
                return true;
            }
        }
        return false;
    }

private:
    // An Alt+letter that reached a control (no menu, tab or button took it) is no typing.
    static bool altKeyNothingTakes(QWidget *receiver, const QKeyEvent &key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        return modifiers == Qt::AltModifier && isLetterOrDigit(key.key()) && !qobject_cast<QMenu *>(receiver)
               && !qobject_cast<QMenuBar *>(receiver);
    }

    QMainWindow &m_main;
};

QString mnemonicCaption(const QString &text, const QList<QKeySequence> &taken)
{
    const QKeySequence letter = QKeySequence::mnemonic(text);
    return !letter.isEmpty() && taken.contains(letter) ? text : QString();
}


// The caption without its letter's & ("&&" stays, it shows one &).
QString withoutLetter(const QString &text)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            plain += text.at(i);
        else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            plain += QStringLiteral("&&"), ++i;
    }
    return plain;
}

// The caption with its & before its first letter or digit that `used` does not have, which then
// has it; without a letter when every one is used.
QString withFreeLetter(const QString &text, QList<QKeySequence> &used)
{
    const QString plain = withoutLetter(text);
    for (int i = 0; i < plain.size(); ++i) {
        if (plain.at(i) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!plain.at(i).isLetterOrNumber())
            continue;
        const QString marked = plain.left(i) + QLatin1Char('&') + plain.mid(i);
        const QKeySequence letter = QKeySequence::mnemonic(marked);
        if (!letter.isEmpty() && !used.contains(letter)) {
            used << letter;
            return marked;
        }
    }
    return plain;
}

QTabWidget *outermostTabs(QWidget &form)
{
    for (QTabWidget *candidate : form.findChildren<QTabWidget *>()) {
        bool nested = false;
        for (QWidget *up = candidate->parentWidget(); up && up != &form && !nested; up = up->parentWidget())
            nested = qobject_cast<QTabWidget *>(up) != nullptr;
        if (!nested)
            return candidate;
    }
    return nullptr;
}

// A window of the program gets its keys as it is first shown: its own menu bar's letters are the
// ones its tabs and buttons leave alone. MDI children get theirs as the workspace shows them.
class KeysOnFirstShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || window->property(GivenProperty).toBool()
            || (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog))
            return false;
        window->setProperty(GivenProperty, true);
        const QMenuBar *bar = window->findChild<QMenuBar *>();
        windowKeys(*window, bar ? menuLetters(*bar) : QList<QKeySequence>(), false);
        return false;
    }

private:
    static constexpr char GivenProperty[] = "tenmoraWindowKeys";
};

void keysOnFirstShow()
{
    qApp->installEventFilter(new KeysOnFirstShow(qApp));
}

}

void pageKeys(QWidget &form, bool ctrlTab)
{
    QTabWidget *tabs = outermostTabs(form);
    if (!tabs)
        return;
    // Shortcuts come before a grid's or a box's own use of the keys, and before the workspace's
    // Ctrl+Tab (going to the next window).
    const auto step = [tabs](int by) {
        const int count = tabs->count();
        for (int i = 1; i < count; ++i) {
            const int index = ((tabs->currentIndex() + by * i) % count + count) % count;
            if (tabs->isTabEnabled(index) && tabs->isTabVisible(index)) {
                tabs->setCurrentIndex(index);
                return;
            }
        }
    };
    const auto add = [&form, tabs, step](const QKeySequence &key, const char *name, int by) {
        if (form.findChild<QShortcut *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            return;
        auto *shortcut = new QShortcut(key, &form);
        shortcut->setObjectName(QLatin1String(name));
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, tabs, [step, by] { step(by); });
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_PageDown), "nextPage", 1);
    add(QKeySequence(Qt::CTRL | Qt::Key_PageUp), "previousPage", -1);
    if (!ctrlTab)
        return;
    add(QKeySequence(Qt::CTRL | Qt::Key_Tab), "nextTab", 1);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), "previousTab", -1);
}

void giveLetters(QWidget &form, const QList<QKeySequence> &taken)
{
    // What the window's other controls answer stays theirs: buttons, groups and labelled boxes.
    QList<QKeySequence> used = taken;
    const auto keep = [&used](const QString &text) {
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (!letter.isEmpty())
            used << letter;
    };
    for (const QAbstractButton *button : form.findChildren<QAbstractButton *>())
        keep(button->text());
    for (const QGroupBox *box : form.findChildren<QGroupBox *>())
        keep(box->title());
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        if (label->buddy())
            keep(label->text());
    }
    // A tab keeps a letter nobody else has; the first tab to have a letter keeps it.
    struct Lacking
    {
        QString text;
        std::function<void(const QString &)> setText;
    };
    QList<Lacking> lacking;
    for (QTabBar *bar : form.findChildren<QTabBar *>()) {
        for (int i = 0; i < bar->count(); ++i) {
            const QKeySequence letter = QKeySequence::mnemonic(bar->tabText(i));
            if (letter.isEmpty() || used.contains(letter))
                lacking.append({bar->tabText(i), [bar, i](const QString &text) { bar->setTabText(i, text); }});
            else
                used << letter;
        }
    }
    // A command button, or a dialog's default button, with no letter at all gets one; a letter
    // it has is its own.
    for (QPushButton *button : form.findChildren<QPushButton *>()) {
        if ((qobject_cast<CommandButton *>(button) || button->isDefault()) && QKeySequence::mnemonic(button->text()).isEmpty())
            lacking.append({button->text(), [button](const QString &text) { button->setText(text); }});
    }
    // The caption with the fewest free letters chooses first, so that the one it takes is not
    // another caption's only one.
    const auto choices = [&used](const QString &text) {
        QList<QKeySequence> free;
        for (const QChar c : withoutLetter(text)) {
            const QKeySequence letter = QKeySequence::mnemonic(QStringLiteral("&") + c);
            if (c.isLetterOrNumber() && !used.contains(letter) && !free.contains(letter))
                free << letter;
        }
        return free.size();
    };
    std::stable_sort(lacking.begin(), lacking.end(),
                     [&choices](const Lacking &a, const Lacking &b) { return choices(a.text) < choices(b.text); });
    for (const Lacking &item : std::as_const(lacking))
        item.setText(withFreeLetter(item.text, used));
}

QPushButton *defaultButton(QDialog &dialog)
{
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->isDefault())
            return button;
    }
    for (QPushButton *button : buttons) {
        if (button->objectName() == QLatin1String("qvbOK") || withoutLetter(button->text()) == QLatin1String("OK"))
            return button;
    }
    return nullptr;
}

void windowKeys(QWidget &form, const QList<QKeySequence> &taken, bool ctrlTab)
{
    pageKeys(form, ctrlTab);
    // Tab leaves a list grid for the next control; its arrows move in it. Walking its cells, Tab
    // would go round them for ever and nothing after the grid is reached. (The edit grid walks its
    // cells and leaves past the last one by its own key rules.)
    for (QTableView *grid : form.findChildren<QTableView *>()) {
        if (!qobject_cast<FlexGrid *>(grid))
            grid->setTabKeyNavigation(false);
    }
    if (auto *dialog = qobject_cast<QDialog *>(&form)) {
        if (QPushButton *button = defaultButton(*dialog))
            button->setDefault(true);
    }
    giveLetters(form, taken);
}

void enterMovesOn(QWidget *field)
{
    if (field)
        new EnterMovesOn(field);
}

void menuBarFirst(QMainWindow &main)
{
    new MenuBarFirst(main);
}

QList<QKeySequence> menuLetters(const QMenuBar &bar)
{
    QList<QKeySequence> letters;
    for (const QAction *menu : bar.actions()) {
        const QKeySequence letter = QKeySequence::mnemonic(menu->text());
        if (!letter.isEmpty())
            letters << letter;
    }
    return letters;
}

QStringList sharedLetters(QWidget &form, const QList<QKeySequence> &taken)
{
    QStringList captions;
    for (const QTabBar *bar : form.findChildren<QTabBar *>()) {
        for (int i = 0; i < bar->count(); ++i)
            captions << mnemonicCaption(bar->tabText(i), taken);
    }
    for (const QAbstractButton *button : form.findChildren<QAbstractButton *>())
        captions << mnemonicCaption(button->text(), taken);
    for (const QGroupBox *box : form.findChildren<QGroupBox *>())
        captions << mnemonicCaption(box->title(), taken);
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        if (label->buddy())
            captions << mnemonicCaption(label->text(), taken);
    }
    captions.removeAll(QString());
    return captions;
}

}

namespace {

void windowKeysOnFirstShow()
{
    WindowKeys::keysOnFirstShow();
}

}

Q_COREAPP_STARTUP_FUNCTION(windowKeysOnFirstShow)
