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

}

void tabKeys(QWidget &form)
{
    QTabWidget *tabs = nullptr;
    for (QTabWidget *candidate : form.findChildren<QTabWidget *>()) {
        bool nested = false;
        for (QWidget *up = candidate->parentWidget(); up && up != &form && !nested; up = up->parentWidget())
            nested = qobject_cast<QTabWidget *>(up) != nullptr;
        if (!nested) {
            tabs = candidate;
            break;
        }
    }
    if (!tabs)
        return;
    // Shortcuts come before the workspace's own use of Ctrl+Tab (going to the next window).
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
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), &form);
    next->setObjectName(QStringLiteral("nextTab"));
    next->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(next, &QShortcut::activated, tabs, [step] { step(1); });
    auto *previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), &form);
    previous->setObjectName(QStringLiteral("previousTab"));
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(previous, &QShortcut::activated, tabs, [step] { step(-1); });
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
