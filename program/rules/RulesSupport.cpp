/*
 * Turns the first error on a connection into the number and text of an error report, or uses a
 * general failure when the list is empty.
 */
#include "program/rules/RulesSupport.h"

#include "platform/data/Connection.h"

void reportDatabaseError(data::Connection &connection, const QString &location, const MessengerStyle &style)
{
    data::Errors &errors = connection.errors();
    const qint32 number = errors.isEmpty() ? data::GenericFailure : errors.item(0).number;
    const QString text = errors.isEmpty() ? QStringLiteral("The database did not answer.") : errors.item(0).description;
    ErrorADO(number, text, location, &errors, style);
}
