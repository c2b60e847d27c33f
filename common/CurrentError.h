#pragma once

#include <QString>

#include <stdexcept>

// The error a procedure has trapped and not yet reported, kept per thread as the
// platform kept it. The messengers clear it, so that a caller that has reported an
// error goes on with none pending.
namespace CurrentError {

struct Record
{
    qint32 number = 0;     // 0: no error
    QString description;
};

void set(qint32 number, const QString &description);
void clear();
Record current();
qint32 number();
QString description();
bool isSet();

}

// Numbers of the failures the shared helpers raise themselves.
namespace ErrorNumbers {
constexpr qint32 InvalidCall = 5;       // an argument or result the routine cannot work with
constexpr qint32 TypeMismatch = 13;     // a value that cannot be read as the type asked for
constexpr qint32 ObjectNotSet = 91;     // a connection, session or record set that does not exist
constexpr qint32 InvalidUseOfNull = 94; // a Null read where a value is needed
constexpr qint32 ObjectClosed = 3704;   // an operation on a record set that is closed
}

// A failure raised inside a procedure and caught at its boundary, carrying the number
// and description that the current error would hold.
class RaisedError : public std::runtime_error
{
public:
    RaisedError(qint32 number, const QString &description);
    qint32 number() const { return m_number; }
    QString description() const { return m_description; }

private:
    qint32 m_number;
    QString m_description;
};
