#include "platform/ui/LeaveCheck.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

const char WayOutProperty[] = "tenmoraWayOut";
bool checkRunning = false;

// The window a field belongs to: its top-level window, or the form inside an MDI frame.
QWidget *formOf(const QWidget *field)
{
    auto *widget = const_cast<QWidget *>(field);
    while (widget->parentWidget() && !widget->isWindow()
           && !qobject_cast<QMdiSubWindow *>(widget->parentWidget()))
        widget = widget->parentWidget();
    return widget;
}

// The field each form last had the focus in when the focus left the form for another window.
QHash<const QWidget *, QPointer<QWidget>> &leftFields()
{
    static QHash<const QWidget *, QPointer<QWidget>> fields;
    return fields;
}

// The field each form's focus left for a way out, where no leave check ran.
QHash<const QWidget *, QPointer<QWidget>> &wayOutFields()
{
    static QHash<const QWidget *, QPointer<QWidget>> fields;
    return fields;
}

void focusMoved(QWidget *old, QWidget *now)
{
    // Back in a form: its field's focus-in has been told where the form was left from.
    if (now) {
        const QWidget *form = formOf(now);
        leftFields().remove(form);
        if (!LeaveCheck::isWayOut(now))
            wayOutFields().remove(form);
        else if (old && old != now && formOf(old) == form && !LeaveCheck::isWayOut(old))
            wayOutFields().insert(form, old);
    }
    if (!old)
        return;
    const QWidget *form = formOf(old);
    if (form == old || (now && form->isAncestorOf(now)))
        return;
    leftFields().insert(form, old);
}

class Watcher : public QObject
{
public:
    Watcher(QWidget *field, std::function<void()> check)
        : QObject(field), m_field(field), m_check(std::move(check))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && event->type() == QEvent::FocusOut
            && LeaveCheck::applies(m_field, *static_cast<QFocusEvent *>(event)))
            LeaveCheck::run(m_check);
        return false;
    }

private:
    QWidget *m_field;
    std::function<void()> m_check;
};

// The check a save runs on a field (or, on a form, on any of its fields) still being typed in.
class EntryCheck : public QObject
{
public:
    EntryCheck(QWidget *owner, std::function<bool(QWidget *)> check) : QObject(owner), m_check(std::move(check)) {}
    bool operator()(QWidget *field) const { return !m_check || m_check(field); }

private:
    std::function<bool(QWidget *)> m_check;
};

// The field of each form whose refused entry the focus is on its way back to.
QHash<const QWidget *, QPointer<QWidget>> &refusedFields()
{
    static QHash<const QWidget *, QPointer<QWidget>> fields;
    return fields;
}

// The field whose entry was refused by the click the user is still making: the save that same
// click starts (Save pressed, clicked on its release) has had its one box.
QPointer<QWidget> &freshRefusal()
{
    static QPointer<QWidget> field;
    return field;
}

// The field whose refusal has just shown its box, until the focus is back in it or the user
// presses a key or starts another click: the same entry checked again meanwhile shows no second box.
QPointer<QWidget> &shownRefusal()
{
    static QPointer<QWidget> field;
    return field;
}

// Where the user's click stands: the focus it moves is given before its press reaches anyone,
// and its release ends it.
enum class Click { None, Focused, Pressed };
Click click = Click::None;

// A click runs from its press to its release: the save its release starts is part of it. A key,
// another click or the event loop coming round ends it: what starts then asks again.
class RefusalAge : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            if (click == Click::None && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                click = Click::Focused;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The same press passed on to a parent, or the press of the focus just moved, is the same click.
            if (click == Click::None) {
                freshRefusal() = nullptr;
                shownRefusal() = nullptr;
            }
            click = Click::Pressed;
            break;
        case QEvent::MouseButtonRelease:
            click = Click::None;
            if (freshRefusal())
                QMetaObject::invokeMethod(qApp, [] { freshRefusal() = nullptr; }, Qt::QueuedConnection);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            freshRefusal() = nullptr;
            shownRefusal() = nullptr;
            click = Click::None;
            break;
        default:
            break;
        }
        return false;
    }
};

EntryCheck *entryCheckOf(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    for (QObject *child : widget->children()) {
        if (auto *check = dynamic_cast<EntryCheck *>(child))
            return check;
    }
    return nullptr;
}

}

namespace LeaveCheck {

void markWayOut(QWidget *button)
{
    if (button)
        button->setProperty(WayOutProperty, true);
}

bool isWayOut(const QWidget *widget)
{
    return widget && widget->property(WayOutProperty).toBool();
}

bool applies(const QWidget *field, const QFocusEvent &event)
{
    if (checkRunning || !field)
        return false;
    // A menu opening or another window (a message box among them) taking over is not leaving.
    if (event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason)
        return false;
    const QWidget *form = formOf(field);
    if (!form->isVisible())
        return false;
    // One refusal, one box: a field whose entry the click being made has refused is not checked
    // again when the same click moves the focus once more (a page hidden under it, then the new page).
    if (freshRefusal() == field)
        return false;
    const QWidget *next = QApplication::focusWidget();
    if (!next || next == field || !form->isAncestorOf(next))
        return false;
    return !isWayOut(next);
}

void trackFocus()
{
    static bool tracking = false;
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (tracking || !application)
        return;
    tracking = true;
    QObject::connect(application, &QApplication::focusChanged, application, &focusMoved);
    auto *age = new RefusalAge;
    age->setParent(application);
    application->installEventFilter(age);
}

QWidget *leftField(const QWidget *field)
{
    // The focus-in comes before the application reports the move, so the form's entry still stands.
    return field ? leftFields().value(formOf(field)).data() : nullptr;
}

bool comesBack(const QWidget *field, const QFocusEvent &event)
{
    // A menu takes no focus of its own: closing it hands the focus back to the same field.
    return field && (event.reason() == Qt::PopupFocusReason || leftField(field) == field);
}

QWidget *focusedField(const QWidget *form)
{
    if (!form)
        return nullptr;
    QWidget *focus = QApplication::focusWidget();
    if (focus && form->isAncestorOf(focus))
        return focus;
    focus = leftFields().value(form);
    if (!focus)
        focus = form->focusWidget();
    return focus && focus != form && form->isAncestorOf(focus) ? focus : nullptr;
}

void run(const std::function<void()> &check)
{
    if (checkRunning || !check)
        return;
    const QScopedValueRollback<bool> running(checkRunning, true);
    check();
}

void install(QWidget *field, std::function<void()> check)
{
    if (field)
        new Watcher(field, std::move(check));
}

}

namespace LeaveCheck {

void installEntry(QWidget *field, std::function<bool()> check)
{
    if (!field || !check)
        return;
    trackFocus();
    const auto checked = [field, check] {
        if (check())
            return true;
        refuse(field);
        return false;
    };
    install(field, [checked] { checked(); });
    new EntryCheck(field, [checked](QWidget *) { return checked(); });
}

void setEntryChecks(QWidget *form, std::function<bool(QWidget *field)> check)
{
    if (!form)
        return;
    trackFocus();
    delete entryCheckOf(form);
    new EntryCheck(form, std::move(check));
}

bool takeEntry(const QWidget *form)
{
    // One refusal, one box: the field left for what started the save has just refused its entry.
    if (QWidget *refused = freshRefusal(); refused && form && (formOf(refused) == form || form->isAncestorOf(refused)))
        return false;
    // Any other save checks the entry again and says so, though its last refusal is recent.
    shownRefusal() = nullptr;
    // A field whose entry was refused as it was left for what started the save is still the
    // one being typed in: the focus is on its way back to it.
    QWidget *field = refusedFields().value(form);
    if (!field)
        field = focusedField(form);
    // On a way out (the Close button pressed, the question asked) the field left for it still
    // holds its entry.
    if (isWayOut(field))
        field = wayOutFields().value(form);
    if (!field)
        return true;
    // The box of a refused entry is the check's own: no other leave check runs meanwhile.
    const QScopedValueRollback<bool> running(checkRunning, true);
    // A field's own check, or that of the compound box it is part of (a list's edit line).
    for (QWidget *widget = field; widget && widget != form; widget = widget->parentWidget()) {
        if (EntryCheck *check = entryCheckOf(widget))
            return (*check)(widget);
    }
    if (EntryCheck *check = entryCheckOf(form))
        return (*check)(field);
    return true;
}

void refuse(QWidget *field)
{
    if (!field)
        return;
    trackFocus();
    const QWidget *form = formOf(field);
    refusedFields().insert(form, field);
    // Only a click goes on once its refusal is made: its release may still click Save. A key or
    // a call of the program's own has done all it does.
    if (click != Click::None)
        freshRefusal() = field;
    shownRefusal() = field;
    QMetaObject::invokeMethod(field, [field, form] {
        refusedFields().remove(form);
        if (freshRefusal() == field)
            freshRefusal() = nullptr;
        // A page shown meanwhile (a tab clicked to leave the field) gives way to the field's.
        bringForward(field);
        if (field->isVisible())
            field->setFocus();
        // The focus moved on the way back checks nothing again.
        if (shownRefusal() == field)
            shownRefusal() = nullptr;
    }, Qt::QueuedConnection);
}

bool refusalPending(const QWidget *field)
{
    return field && shownRefusal() == field;
}

void bringForward(QWidget *field)
{
    for (QWidget *page = field; page && !page->isWindow(); page = page->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
        if (!stack || stack->currentWidget() == page)
            continue;
        // A tab widget's pages are changed through it, so its tab follows.
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()); tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
}

}
