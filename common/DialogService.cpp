/*
 * Shows message and input boxes modally, or hands them to an installed responder that answers in
 * their place. Each entry point takes the same path: run the registered releases, find the widget
 * the box is raised by, ask the responder, and only then open a real box. A real box runs while an
 * OpenBox lives, which keeps the windows around it from closing. The responder and the list of
 * releases are shared by the whole process, in function statics without a lock.
 */
#include "common/DialogService.h"

#include "common/LongMessageBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>

namespace Dialogs {

namespace {

Responder &responder()
{
    static Responder instance;
    return instance;
}

QList<const std::function<void()> *> &releases()
{
    static QList<const std::function<void()> *> instance;
    return instance;
}

// A release may show a box of its own; that box finds nothing held any more.
void releaseHolds()
{
    // Walks a copy, because a release may create or destroy holders while it runs; the check
    // against the live list skips one that has gone meanwhile. Releases stay registered, so the
    // next box calls them again.
    const QList<const std::function<void()> *> holders = releases();
    for (const std::function<void()> *release : holders) {
        if (releases().contains(release))
            (*release)();
    }
}

// The order matters: defaultButton counts along it, and escapeOf falls back on the last entry.
QList<QMessageBox::StandardButton> standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {QMessageBox::Ok};
    case Buttons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case Buttons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

Answer toAnswer(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Ok;
    }
}

QMessageBox::Icon toIcon(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The widget a box is raised by: the one given, else the one the user is working in.
QWidget *raisedBy(QWidget *given)
{
    if (given)
        return given;
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    // With no focus, the front window of an MDI workspace is preferred to the main window around
    // it. The result is null when no window is active.
    QWidget *active = QApplication::activeWindow();
    if (auto *area = active ? active->findChild<QMdiArea *>() : nullptr; area && area->activeSubWindow())
        return area->activeSubWindow()->widget();
    return active;
}

// What a test's responder is told of a message box; no answer when none is installed.
std::optional<Answer> answeredByResponder(const QString &text, Buttons buttons, Icon icon, const QString &title,
                                          int defaultButton, bool scrolls, QWidget *parent)
{
    if (!responder())
        return std::nullopt;
    Request request;
    request.kind = Request::Message;
    request.title = title;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.scrolls = scrolls;
    request.parent = parent;
    return responder()(request).answer;
}

QMessageBox::StandardButton defaultOf(const QList<QMessageBox::StandardButton> &list, int defaultButton)
{
    // Numbers out of range are clamped, not refused: for Yes/No, 0 gives Yes and 3 gives No. The
    // list must not be empty.
    return list.at(qBound(1, defaultButton, static_cast<int>(list.size())) - 1);
}

// Closing the box by its frame counts as its escape button, as on the original platform.
QMessageBox::StandardButton escapeOf(const QList<QMessageBox::StandardButton> &list)
{
    // So Yes/No closes as No, and Abort/Retry/Ignore as Ignore.
    return list.contains(QMessageBox::Cancel) ? QMessageBox::Cancel : list.last();
}

// A box is made on the heap and owned by the top-level window of the one that raised it, never
// by a screen inside it; while the box is open no window between the two closes, so nothing the
// box's loop still uses goes from under it.
class OpenBox : public QObject
{
public:
    explicit OpenBox(QWidget *raisedBy)
    {
        m_owner = raisedBy ? raisedBy->window() : QApplication::activeWindow();
        // Guards the raising widget itself and, above it, each window and MDI sub-window; plain
        // containers in between are passed over.
        for (QWidget *w = raisedBy; w; w = w->parentWidget()) {
            if (w == raisedBy || w->isWindow() || qobject_cast<QMdiSubWindow *>(w)) {
                w->installEventFilter(this);
                m_kept << w;
            }
        }
    }
    ~OpenBox() override
    {
        for (const QPointer<QWidget> &w : std::as_const(m_kept)) {
            if (w)
                w->removeEventFilter(this);
        }
    }

    QWidget *owner() const { return m_owner; }

    // The button pressed; a box that went with its window counts as its escape button.
    template <class Box>
    Answer answer(QPointer<Box> &box, int button, QMessageBox::StandardButton escape) const
    {
        // The QPointer is null when the box was destroyed with its owner during exec(), and the
        // button value then means nothing. Otherwise the box is deleted here, since its owner may
        // live much longer.
        if (!box)
            return toAnswer(escape);
        delete box.data();
        return toAnswer(button);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true keeps the close event from the widget, and ignoring it tells Qt that the
        // close was refused.
        if (event->type() == QEvent::Close && m_kept.contains(qobject_cast<QWidget *>(watched))) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_owner;
    QList<QPointer<QWidget>> m_kept;
};

}

Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title,
               int defaultButton, QWidget *given)
{
    // Holds go first, even when a responder answers, so a test takes the same path as a user.
    releaseHolds();
    QWidget *parent = raisedBy(given);
    if (const std::optional<Answer> answer = answeredByResponder(text, buttons, icon, title, defaultButton, false, parent))
        return *answer;

    const auto list = standardButtons(buttons);
    const OpenBox open(parent);
    QPointer<QMessageBox> box = new QMessageBox(toIcon(icon), title, text, QMessageBox::NoButton, open.owner());
    for (auto b : list)
        box->addButton(b);
    box->setDefaultButton(defaultOf(list, defaultButton));
    box->setEscapeButton(escapeOf(list));
    // exec() finishes before answer() looks at box, which is passed by reference, so a box
    // destroyed meanwhile is seen as null.
    return open.answer(box, box->exec(), escapeOf(list));
}

Answer longMessage(const QString &text, Buttons buttons, Icon icon, const QString &title,
                   int defaultButton, QWidget *given)
{
    releaseHolds();
    QWidget *parent = raisedBy(given);
    if (const std::optional<Answer> answer = answeredByResponder(text, buttons, icon, title, defaultButton, true, parent))
        return *answer;
    const auto list = standardButtons(buttons);
    const OpenBox open(parent);
    QPointer<QDialog> box = new LongMessageBox(toIcon(icon), title, text, list, defaultOf(list, defaultButton),
                                               escapeOf(list), open.owner());
    // LongMessageBox ends with the button's own value, so toAnswer reads it like a QMessageBox
    // result.
    return open.answer(box, box->exec(), escapeOf(list));
}

std::optional<QString> input(const QString &prompt, const QString &title,
                             const QString &defaultText, QWidget *given)
{
    releaseHolds();
    QWidget *parent = raisedBy(given);
    if (responder()) {
        Request request;
        request.kind = Request::Input;
        request.title = title;
        request.text = prompt;
        request.buttons = Buttons::OkCancel;
        request.defaultText = defaultText;
        request.parent = parent;
        const Reply reply = responder()(request);
        // Only Cancel means that nothing was entered; any other answer returns the text, even an
        // empty one.
        if (reply.answer == Answer::Cancel)
            return std::nullopt;
        return reply.text;
    }

    bool ok = false;
    const OpenBox open(parent);
    // getText makes and deletes its own dialog, so OpenBox gives only the owner and the close
    // guard here. The ok flag tells a cancelled box from an empty entry.
    const QString text = QInputDialog::getText(open.owner(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void setResponder(Responder r)
{
    responder() = std::move(r);
}

ReleaseBeforeWaiting::ReleaseBeforeWaiting(std::function<void()> release) : m_release(std::move(release))
{
    // The address is what gets registered, so the object must stay where it is; a copy would not
    // be in the list.
    releases().append(&m_release);
}

ReleaseBeforeWaiting::~ReleaseBeforeWaiting()
{
    releases().removeOne(&m_release);
}

}
