/*
 * Holds one error record per thread; set replaces the whole record, and only a number other than 0
 * counts as pending, so a description stored with 0 does not.
 */
#include "common/CurrentError.h"

namespace CurrentError {

namespace {
thread_local Record t_current;
}

void set(qint32 number, const QString &description)
{
    t_current = {number, description};
}

void clear()
{
    t_current = {};
}

Record current()
{
    return t_current;
}

qint32 number()
{
    return t_current.number;
}

QString description()
{
    return t_current.description;
}

bool isSet()
{
    return t_current.number != 0;
}

}

RaisedError::RaisedError(qint32 number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}
