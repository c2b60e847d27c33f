#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace data {

// Stored comma lists of IDs ("3, 7,,12") reach SQL as one placeholder per ID, never
// spliced into the text.

// The IDs of the list; empty entries are skipped. Nothing when any entry is not a
// whole 32-bit number, so the caller refuses the whole list.
std::optional<QList<qint32>> parseIdList(const QString &text);

// "(?,?,?)" for IN with that many values; "(NULL)" for none, which matches nothing.
QString placeholderList(int count);

// The IDs as bind values, in order.
QVariantList idValues(const QList<qint32> &ids);

}
