#pragma once

#include "finder/own-data/FinderRows.h"

#include <QString>

namespace data { class Connection; }

namespace finder {

// What the class and the dialog share for one lookup. One set per process: each
// lookup overwrites it, and the dialog is modal, so one lookup runs at a time.
struct LibraryState
{
    data::Connection *connection = nullptr;   // the caller's; never opened or closed here
    bool xpStyle = false;
    CompanyOptions options;
    qint32 resultID = 0;
    qint32 resultID2 = 0;
    QString result1;
    QString result2;
    QString result3;
    double resultDbl = 0.0;
};

LibraryState &state();

void Reset_Results();

// Reloads the company-defaults row; a failure is reported and the lookup goes on
// with the options it had.
void Get_Defaults();

// The library's error box ("Database Finder Error") and its database error box.
void reportError(qint32 number, const QString &description, const QString &location);
void reportDatabaseError(const QString &location);

}
