#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// Every message box and input box of every deliverable goes through here, so that a
// test can read what would have been shown and give the answer a user would.
namespace Dialogs {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Request
{
    enum Kind { Message, Input } kind = Message;
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;      // 1-based, counted in the order of the button set
    QString defaultText;        // input boxes only
    bool scrolls = false;       // the text stands in a pane that scrolls (longMessage)
    QPointer<QWidget> parent;   // the widget whose window the box is raised over
};

struct Reply
{
    Answer answer = Answer::Ok;
    QString text;               // input boxes: what was typed (ignored when cancelled)
};

using Responder = std::function<Reply(const Request &)>;

// Each box is raised over the window of `parent`; a caller that gives none raises it over the
// window the user is working in (the widget with the focus, or the workspace's front window),
// never over no window at all.

// A message box: modal, returns the button pressed.
Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title,
               int defaultButton = 1, QWidget *parent = nullptr);

// A message of many lines, one per tenancy of a run, say: its text in a pane that scrolls and
// can be selected and copied, in a window that fits the screen; otherwise as message().
Answer longMessage(const QString &text, Buttons buttons, Icon icon, const QString &title,
                   int defaultButton = 1, QWidget *parent = nullptr);

// An input box: the text entered, or nothing when cancelled.
std::optional<QString> input(const QString &prompt, const QString &title,
                             const QString &defaultText = QString(), QWidget *parent = nullptr);

// Installs a responder that answers in place of real boxes; an empty one restores them.
void setResponder(Responder responder);

// While one lives, every box first runs its `release`: whoever holds a company for writing lets
// it go before a box waits on the user, and other users are not kept waiting with it.
class ReleaseBeforeWaiting
{
public:
    explicit ReleaseBeforeWaiting(std::function<void()> release);
    ~ReleaseBeforeWaiting();
    ReleaseBeforeWaiting(const ReleaseBeforeWaiting &) = delete;
    ReleaseBeforeWaiting &operator=(const ReleaseBeforeWaiting &) = delete;

private:
    std::function<void()> m_release;
};

}
