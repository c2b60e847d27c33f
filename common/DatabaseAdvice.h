#pragma once

#include <QString>

namespace data { struct Error; }

// What to check when the company database behind a data source cannot be opened, in the words
// of the backend it uses: the company file and what is wrong with it, or the server and the
// database the data source names. failure is the connection's error, when it gave one.
QString Database_Advice(const QString &dsn, const data::Error *failure);
