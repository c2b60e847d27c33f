#pragma once

#include "program/properties/UnitStore.h"

#include <QString>
#include <QStringList>

// The rules of the Units screen, apart from its widgets.
namespace properties {

struct MissingUnitInfo
{
    bool number = false;
    bool unitType = false;
    bool rentalType = false;
    bool any() const { return number || unitType || rentalType; }
};
MissingUnitInfo missingUnitInfo(const UnitInfo &info);
QString requiredUnitInfoText(const MissingUnitInfo &missing);

// The caption above a unit: the property's name, and " - " and the unit's number unless
// that number is empty or is the property's name (the one unit of a single-unit property).
QString unitCaption(const QString &propertyName, const QString &unitNumber);
// "<Number> (<Name>)" split back: the number keeps its blank before the parenthesis.
void splitPropertyCaption(const QString &caption, QString *number, QString *name);
// The status list for a unit stored with this status: "Inactive" only for 0, 2 and 5.
QStringList statusItems(qint32 storedStatus);
// The floor list of a property with so many floors: "1" .. "n".
QStringList floorItems(qint32 floors);

// A unit node dropped in the tree: a move within its own property, to the first place when
// dropped on the property's node (targetUnitId 0); anything else moves nothing.
struct UnitDrop
{
    bool move = false;
    qint32 propertyId = 0;
    qint32 sourceUnitId = 0;
    qint32 targetUnitId = 0;
};
// Keys are "P<id>" or "U<id>"; parents are the property IDs of unit nodes (0 for property nodes).
UnitDrop decideUnitDrop(const QString &sourceKey, qint32 sourceParent, const QString &targetKey, qint32 targetParent);

namespace unitTexts {
QString notFound();
extern const QString NotFoundTitle;
QString closeNew();
extern const QString CloseNewTitle;
QString cancelNew();
extern const QString CancelNewTitle;
QString noProperties();
QString jumpToHint();
}

}
