#pragma once

#include "platform/reportengine/ReportDocument.h"

#include <QStringList>
#include <memory>

// Checks a report layout as it falls on paper, over data as long as each column allows:
// every caption whole in its box, no two boxes over each other, every box inside its band
// and the page, numbers, dates and codes whole (free text may end in "…"), never drawn past
// their box, and totals in the font of the amounts they add up. Each fault is one line.
namespace LayoutChecks {

// Rows whose every field holds the longest value its column takes.
data::Recordset longestData(const reportengine::Layout &layout);

QStringList check(const reportengine::Layout &layout);

// Loads a layout file and checks it; a file that does not load is a fault of its own.
QStringList checkFile(const QString &path);

}
