#pragma once

#include <QList>
#include <QString>

namespace accounting {

// Priorities an accounting operation gives its messages: 1 and 2 always mean failure,
// 3 is a warning such as "already exists".
enum ErrorPriority : int {
    PriorityError = 1,
    PrioritySevere = 2,
    PriorityWarning = 3,
    PriorityMessage = 4,
};

struct ErrorEntry
{
    int priority = PriorityError;
    QString description;
};

// The session's error list: filled by failed operations, read and cleared by the messengers.
class ErrorList
{
public:
    int count() const { return static_cast<int>(m_items.size()); }
    const ErrorEntry &item(int index) const { return m_items.at(index); }
    const QList<ErrorEntry> &items() const { return m_items; }
    void add(int priority, const QString &description) { m_items.append({priority, description}); }
    void clear() { m_items.clear(); }

private:
    QList<ErrorEntry> m_items;
};

}
