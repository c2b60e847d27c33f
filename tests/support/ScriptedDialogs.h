#pragma once

#include "common/DialogService.h"

#include <QList>
#include <QQueue>
#include <functional>

// Stands in for the user at every message and input box while it lives: records what
// each box said and answers from a script (Ok, or the first button, when the script is empty).
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    void answer(Dialogs::Answer answer);
    void type(const QString &text);          // an input box answered with OK and this text
    void cancelInput();                      // an input box answered with Cancel

    const QList<Dialogs::Request> &shown() const { return m_shown; }
    int count() const { return static_cast<int>(m_shown.size()); }
    const Dialogs::Request &last() const { return m_shown.last(); }
    QStringList titles() const;
    QStringList texts() const;
    void clear() { m_shown.clear(); }
    // Runs while each box is shown, before it is answered: what a test checks at that moment.
    void whileShown(std::function<void(const Dialogs::Request &)> check) { m_whileShown = std::move(check); }
    int pendingAnswers() const { return static_cast<int>(m_script.size()); }
    // Answers given for a box that never came are dropped, so they answer no later box.
    void dropAnswers() { m_script.clear(); }

private:
    Dialogs::Reply respond(const Dialogs::Request &request);

    QList<Dialogs::Request> m_shown;
    QQueue<Dialogs::Reply> m_script;
    std::function<void(const Dialogs::Request &)> m_whileShown;
};
