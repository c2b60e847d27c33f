#pragma once

#include <QString>

namespace data {

// The declared length of a text column of the company database ("Property", "Notes" gives
// 500), read from the schema steps compiled into the program, so entry boxes take their
// limits from the one place the columns are declared. 0 for a column that is not text or
// not known. A later step that declares the column again wins.
int columnLength(const QString &table, const QString &column);

}
