#pragma once

#include "platform/data/Dialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace data { class Command; }

// A catalog procedure run on a bench's bare driver connection: the statements the program's
// road sends, with the same values and, on PostgreSQL, a report read's own settings, so its
// time is the floor the program's road is set beside.
namespace bare {

// The values the caller gave a command, by parameter name in lower case.
QVariantMap parameterValues(data::Command &command);

// Runs every statement of the procedure in order and reads every value of its rows: its time
// in ms, or -1 with what failed on stderr. *rows gets the number of rows read.
// values: by parameter name in lower case.
double runProcedure(QSqlDatabase &db, data::Backend backend, const QString &procedure, const QVariantMap &values,
                    bool reportRead, int *rows);

}
