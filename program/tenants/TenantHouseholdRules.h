#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The tenant screen's own words about its household; no widgets.
namespace tenants {

// "Are you sure that <name> will move or has moved out" / "of <unit> - <property> on <long date>."
QString moveOutQuestion(const QString &memberName, const QString &unitNumber, const QString &propertyName,
                        const QDate &moveOut);
// "Occupants (n)" over the list of the people living in the home.
QString occupantsCaption(const QStringList &occupants);

}
