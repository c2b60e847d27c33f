#include "platform/ui/WindowKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QTabBar>

namespace WindowKeys {

namespace {

bool reachable(const QWidget *w, const QWidget &form)
{
    return w->isVisibleTo(&form) && w->isVisible() && w->isEnabled();
}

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

class ActiveScreenFirst : public QObject
{
public:
    explicit ActiveScreenFirst(QMdiArea &area) : QObject(&area), m_area(area) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || !watched->isWidgetType())
            return false;
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        auto *receiver = static_cast<QWidget *>(watched);
        if (!shortcut->isAmbiguous() || receiver->window() != m_area.window())
            return false;
        QMdiSubWindow *active = m_area.activeSubWindow();
        if (!active || !active->widget())
            return false;
        int tab = -1;
        QWidget *own = target(*active->widget(), shortcut->key(), &tab);
        // Also when the ambiguous key reached the screen's own control: left alone, Qt would
        // only move the focus there and the menu bar's letter would keep the key from acting.
        if (!own)
            return false;
        activate(own, tab);
        return true;
    }

private:
    QMdiArea &m_area;
};

}

QWidget *target(QWidget &form, const QKeySequence &key, int *tabIndex)
{
    if (key.isEmpty())
        return nullptr;
    for (QTabBar *bar : form.findChildren<QTabBar *>()) {
        if (!reachable(bar, form))
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabEnabled(i) && bar->isTabVisible(i) && QKeySequence::mnemonic(bar->tabText(i)) == key) {
                if (tabIndex)
                    *tabIndex = i;
                return bar;
            }
        }
    }
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        if (reachable(button, form) && QKeySequence::mnemonic(button->text()) == key)
            return button;
    }
    for (QGroupBox *box : form.findChildren<QGroupBox *>()) {
        if (reachable(box, form) && QKeySequence::mnemonic(box->title()) == key)
            return box;
    }
    for (QLabel *label : form.findChildren<QLabel *>()) {
        if (label->buddy() && reachable(label, form) && reachable(label->buddy(), form)
            && QKeySequence::mnemonic(label->text()) == key)
            return label->buddy();
    }
    return nullptr;
}

void activate(QWidget *control, int tabIndex)
{
    if (auto *bar = qobject_cast<QTabBar *>(control)) {
        bar->setCurrentIndex(tabIndex);
        return;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        if (button->focusPolicy() != Qt::NoFocus)
            button->setFocus(Qt::ShortcutFocusReason);
        button->animateClick();
        return;
    }
    if (auto *box = qobject_cast<QGroupBox *>(control)) {
        if (box->isCheckable()) {
            box->setChecked(!box->isChecked());
            return;
        }
        for (QWidget *child : box->findChildren<QWidget *>()) {
            if ((child->focusPolicy() & Qt::TabFocus) && child->isVisible() && child->isEnabled()) {
                child->setFocus(Qt::ShortcutFocusReason);
                return;
            }
        }
        return;
    }
    if (control)
        control->setFocus(Qt::ShortcutFocusReason);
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

void preferActiveScreen(QMdiArea &area)
{
    new ActiveScreenFirst(area);
}

}
