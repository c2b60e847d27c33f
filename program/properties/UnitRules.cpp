/*
 * Decides what the Units screen shows and allows, and words its messages, without touching widgets
 * or the database. The functions keep no state and work from their arguments alone. The result of
 * missingUnitInfo feeds requiredUnitInfoText, and an accepted UnitDrop carries the IDs that
 * rearrangeUnits takes.
 */
#include "program/properties/UnitRules.h"

namespace properties {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

MissingUnitInfo missingUnitInfo(const UnitInfo &info)
{
    // A number made only of blanks counts as missing; for the two types an ID of 0 means that
    // nothing is selected.
    MissingUnitInfo m;
    m.number = info.UnitNumber.trimmed().isEmpty();
    m.unitType = info.UnitType_ID == 0;
    m.rentalType = info.RentalType_ID == 0;
    return m;
}

QString requiredUnitInfoText(const MissingUnitInfo &m)
{
    QString text = QStringLiteral("Before this Unit can be saved you must complete the following:") + CrLf + QLatin1Char('\n');
    if (m.number)
        text += QStringLiteral("\t- enter a valid Unit Number") + CrLf;
    if (m.unitType)
        text += QStringLiteral("\t- select a Unit Type") + CrLf;
    if (m.rentalType)
        text += QStringLiteral("\t- select a Rental Type") + CrLf;
    return text + CrLf + QStringLiteral("When the all required information has been entered you can") + CrLf
        + QStringLiteral("successfully save the Unit. Information that needs to be added") + CrLf
        + QStringLiteral("is labeled in red.");
}

QString unitCaption(const QString &propertyName, const QString &unitNumber)
{
    // The number is trimmed only for the comparisons. It is also compared with the name cut to
    // widths::UnitNumber, because a single unit's number is only the first characters of a longer
    // name. Property "Oak" with unit "12" gives "Oak - 12", with unit "Oak" just "Oak".
    const QString u = unitNumber.trimmed();
    if (u.isEmpty() || u == propertyName.left(widths::UnitNumber) || u == propertyName.trimmed())
        return propertyName;
    return propertyName + QStringLiteral(" - ") + unitNumber;
}

void splitPropertyCaption(const QString &caption, QString *number, QString *name)
{
    // "100 (Oak)" gives "100 " and "Oak", the chop taking the closing parenthesis. Without a
    // parenthesis the whole caption becomes the number and the name is empty, since value() gives
    // empty text for a missing piece.
    const QStringList pieces = caption.split(QLatin1Char('('));
    *number = pieces.value(0);
    *name = pieces.value(1);
    name->chop(1);
}

QStringList statusItems(qint32 storedStatus)
{
    QStringList items{QStringLiteral("Vacant"), QStringLiteral("Occupied"), QStringLiteral("Unavailable"),
                      QStringLiteral("Deleted"), QStringLiteral("Offered")};
    // Added last, so the five fixed entries keep their positions whether or not it is there.
    if (storedStatus == usVacant || storedStatus == usUnavailable || storedStatus == usInactive)
        items << QStringLiteral("Inactive");
    return items;
}

QStringList floorItems(qint32 floors)
{
    // A floor count of 0 or less gives an empty list.
    QStringList items;
    for (int i = 1; i <= floors; ++i)
        items << QString::number(i);
    return items;
}

UnitDrop decideUnitDrop(const QString &sourceKey, qint32 sourceParent, const QString &targetKey, qint32 targetParent)
{
    UnitDrop drop;
    // Only a unit node with a known property can move, and not onto itself; the default UnitDrop
    // returned here has move false.
    if (!sourceKey.startsWith(QLatin1Char('U')) || targetKey.isEmpty() || sourceKey == targetKey || sourceParent <= 0)
        return drop;
    const qint32 source = sourceKey.mid(1).toInt();
    const qint32 target = targetKey.mid(1).toInt();
    // With "U12" of property 3, a drop on "P3" gives {true, 3, 12, 0} and a drop on "U15" of
    // property 3 gives {true, 3, 12, 15}. A drop on "P4" or on a unit of property 4 moves nothing.
    if (targetKey.startsWith(QLatin1Char('P')) && target == sourceParent) {
        drop = {true, sourceParent, source, 0};
    } else if (targetKey.startsWith(QLatin1Char('U')) && targetParent == sourceParent) {
        drop = {true, sourceParent, source, target};
    }
    return drop;
}

namespace unitTexts {
const QString NotFoundTitle = QStringLiteral("Unit Not Found");
QString notFound() { return QStringLiteral("The Unit that you requested does not exist in the database.") + CrLf + QStringLiteral("Please select a Unit from the list."); }
const QString CloseNewTitle = QStringLiteral("Close the Form");
QString closeNew()
{
    return QStringLiteral("Are you sure that you want to Close the form?") + CrLf
        + QStringLiteral("The new Unit may not be complete and might not") + CrLf + QStringLiteral("have enough information to be saved.");
}
const QString CancelNewTitle = QStringLiteral("Cancel New Unit");
QString cancelNew() { return QStringLiteral("Are you sure that you want to Cancel.") + CrLf + QStringLiteral("the current new Unit?"); }
QString noProperties() { return QStringLiteral("There are NO existing Properties. Add a Property first and then return to the Units form."); }
QString jumpToHint() { return QStringLiteral("Type the Property name or code and press 'Enter' to open the Property's tree."); }
}

}
