#pragma once

#include "report/core/modGlobal.h"

#include <QList>
#include <QString>

namespace modReport {

// The current group's report list file in the site report folder.
QString Return_ReportINIFile();
QString Return_ReportINIFile(int group);

// One value of the current group's file; a missing file, section or key reads as empty, and
// a value is cut to its first 255 characters.
QString Read_INIString(const QString &section, const QString &key);
// Each write rewrites the file whole; false when it could not be written.
bool Write_INIString(const QString &section, const QString &key, const QString &value);
bool Delete_INISection(const QString &section);

// The list as the file holds it: "Number" entries, missing sections as empty custom entries.
// A "Number" that is no number is reported under the selector's location.
QList<ReportListEntry> Read_ReportList();
// Writes m_arrReportList into the file; a failed write is reported and false returned.
bool Save_ReportList();
// The "Type" text's leading number, rounded; 0 when it does not start with one.
qint32 Report_TypeValue(const QString &text);
// Where an entry's layout is: a relative location is inside the site report folder, so
// shipped entries resolve wherever the program is installed.
QString Resolve_ReportLocation(const QString &location);

}
