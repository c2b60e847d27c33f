/*
 * Answers the program's dialogs without a user: while an object lives it is the responder of
 * Dialogs, recording each request and replying from a queue, or with a default once the queue is
 * empty.
 */
#include "tests/support/ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::setResponder([this](const Dialogs::Request &r) { return respond(r); });
}

ScriptedDialogs::~ScriptedDialogs()
{
    // The responder holds a pointer to this object, so it must go before the object does.
    Dialogs::setResponder({});
}

void ScriptedDialogs::answer(Dialogs::Answer answer)
{
    m_script.enqueue({answer, QString()});
}

void ScriptedDialogs::type(const QString &text)
{
    m_script.enqueue({Dialogs::Answer::Ok, text});
}

void ScriptedDialogs::cancelInput()
{
    m_script.enqueue({Dialogs::Answer::Cancel, QString()});
}

QStringList ScriptedDialogs::titles() const
{
    QStringList list;
    for (const auto &r : m_shown)
        list << r.title;
    return list;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const auto &r : m_shown)
        list << r.text;
    return list;
}

Dialogs::Reply ScriptedDialogs::respond(const Dialogs::Request &request)
{
    // Recorded before the check runs, so last() already gives the box being shown.
    m_shown.append(request);
    if (m_whileShown)
        m_whileShown(request);
    // A scripted answer is used as it stands, whatever buttons the box offers.
    if (!m_script.isEmpty())
        return m_script.dequeue();
    switch (request.buttons) {
    case Dialogs::Buttons::AbortRetryIgnore: return {Dialogs::Answer::Abort, {}};
    case Dialogs::Buttons::YesNo:
    case Dialogs::Buttons::YesNoCancel: return {Dialogs::Answer::Yes, {}};
    case Dialogs::Buttons::RetryCancel: return {Dialogs::Answer::Retry, {}};
    default: return {Dialogs::Answer::Ok, request.defaultText};
    }
}
