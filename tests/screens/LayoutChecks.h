#pragma once

#include "platform/reportengine/ReportDocument.h"

#include <QPageSize>
#include <QStringList>
#include <memory>

// Checks a report layout as it falls on paper, over data as long as each column allows:
// every caption whole in its box, no two boxes over each other, every box inside its band
// and the page, numbers, dates, codes and a surname or given name of its own column whole
// (free text may end in "…"), never drawn past
// their box, and totals in the font of the amounts they add up, in boxes no narrower than
// theirs. Each fault is one line.
namespace LayoutChecks {

// The papers every layout is checked on: US Letter and A4.
QList<QPageSize> papers();

// Rows whose every field holds the longest value its column takes. A field's kind is read
// from the report's own data where it is given (a date is known by its values), else from
// the layout's format and the field's name.
data::Recordset longestData(const reportengine::Layout &layout, const data::Recordset *data = nullptr);

QStringList check(const reportengine::Layout &layout, const QPageSize &paper = QPageSize(QPageSize::Letter),
                  const data::Recordset *data = nullptr);
// The same on every paper, each fault naming its paper.
QStringList checkOnEveryPaper(const reportengine::Layout &layout, const data::Recordset *data = nullptr);

// Loads a layout file and checks it on every paper; a file that does not load is a fault of its own.
QStringList checkFile(const QString &path);

// The largest value of a field that holds an amount, a count or another number, judged as
// longestData judges a field's kind: 999,999,999.99, or 99,999 for a count. Invalid for any
// other field.
QVariant largestNumber(const reportengine::Layout &layout, const QString &field, const data::Recordset *data = nullptr);
// The text of the largest count (99,999); every largest number's text holds it.
QString largestCountText();

// A report made from rows whose every amount, count and total is the largest a report prints
// (999,999,999.99; counts of 99,999 rows): every number it draws shows whole inside its box, on
// the page (as drawn) and in its PDF, and no text is drawn past its box. Read back from the
// pages as printed (PDF), no two neighbours on a line are closer than a space and no number is
// below 60 % of its font. Other fields hold what longestData gives them.
QStringList checkLargestNumbers(const reportengine::Layout &layout, const QPageSize &paper,
                                const data::Recordset *data = nullptr);

// A report as made from real rows, on its current paper: every value it draws shows whole.
QStringList checkShown(const reportengine::ReportDocument &doc);

}
