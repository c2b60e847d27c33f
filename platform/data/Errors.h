#pragma once

#include <QList>
#include <QString>

namespace data {

// The platform's generic failure code (E_FAIL): a server that cannot be reached,
// a refused login. Callers retry on it and on nothing else.
constexpr qint32 GenericFailure = -2147467259;
// The statement failed on the server (syntax, missing table, type mismatch).
constexpr qint32 ErrorsInCommand = -2147217900;
// A key, unique or check constraint refused the write.
constexpr qint32 IntegrityViolation = -2147217873;
// A required parameter is missing or there are too many.
constexpr qint32 ParameterMismatch = -2147217904;
// A connection string, name or argument the layer refuses before reaching the server.
constexpr qint32 InvalidArgument = -2146825287;
// A field or procedure name that does not exist.
constexpr qint32 ItemNotFound = -2146825023;

// One entry of a connection's error collection.
struct Error
{
    QString description;
    QString source;
    qint32 number = 0;
    QString sqlState;
    qint32 nativeError = 0;
};

// The errors of a connection's last failed operation; shown and cleared by the messengers.
class Errors
{
public:
    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const Error &item(int index) const { return m_items.at(index); }
    const QList<Error> &items() const { return m_items; }
    void add(const Error &error) { m_items.append(error); }
    void clear() { m_items.clear(); }

private:
    QList<Error> m_items;
};

}
