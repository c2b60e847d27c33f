/*
 * Keeps the single set of values shared by the lookup class and its dialog, and passes errors on
 * to the common message boxes. The connection must be set before the defaults are read, because
 * they come through it.
 */
#include "finder/own-data/FinderState.h"

#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"

namespace finder {

LibraryState &state()
{
    static LibraryState s;
    return s;
}

// Leaves the connection, style and options alone. A resultID of 0 means nothing chosen yet; the
// dialog turns it into -1 when it closes without a choice.
void Reset_Results()
{
    LibraryState &s = state();
    s.resultID = 0;
    s.resultID2 = 0;
    s.result1.clear();
    s.result2.clear();
    s.result3.clear();
    s.resultDbl = 0.0;
}

void reportError(qint32 number, const QString &description, const QString &location)
{
    ErrorMessenger(number, description, location, Messengers::ownDataFinder());
}

void reportDatabaseError(const QString &location)
{
    // The box is shown even with no connection set; it then gets no error list.
    data::Connection *c = state().connection;
    ErrorADO(-1, QStringLiteral("The company database refused the request."), location, c ? &c->errors() : nullptr,
             Messengers::ownDataFinder());
}

void Get_Defaults()
{
    LibraryState &s = state();
    if (!s.connection || !s.connection->isOpen()) {
        reportError(-1, QStringLiteral("There is no open connection to the company database."),
                    QStringLiteral("modGeneral.Get_Defaults"));
        return;
    }
    data::Command command(*s.connection);
    command.setProcedure(QStringLiteral("sprDefaults"));
    data::Recordset rows;
    if (!command.execute(&rows)) {
        reportDatabaseError(QStringLiteral("modGeneral.Get_Defaults"));
        return;
    }
    // A missing defaults row is not reported, and the earlier options stay in force.
    if (rows.isEmpty())
        return;
    rows.moveFirst();
    s.options.dateFormat = rows.field(QStringLiteral("G_DateFormat")).toInt();
    s.options.option = rows.field(QStringLiteral("G_Option")).toInt();
}

}
