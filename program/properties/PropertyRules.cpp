/*
 * Checks what is typed on the Property screen and builds the message texts that go with it. The
 * check functions take plain text or a PropertyInfo and return a result for the caller to act on;
 * they show nothing themselves. missingPropertyInfo and requiredPropertyInfoText work as a pair:
 * the first collects the gaps as flags, the second turns those flags into one message.
 */
#include "program/properties/PropertyRules.h"

#include "common/DateText.h"
#include "platform/ui/EditBox.h"

#include <QLocale>

#include <cmath>

namespace properties {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

MissingPropertyInfo missingPropertyInfo(const PropertyInfo &info, bool automaticNumbers)
{
    MissingPropertyInfo m;
    // A blank code is accepted when numbers are automatic, because insertProperty then takes the
    // number from the database.
    m.code = info.Number.trimmed().isEmpty() && !automaticNumbers;
    m.name = info.Name.trimmed().isEmpty();
    // Only -1, not chosen yet, is missing; 0 and 1 are both valid choices.
    m.units = info.SingleUnit == -1;
    m.city = info.Address.City_ID == 0;
    m.province = info.Address.Province_ID == 0;
    return m;
}

QString requiredPropertyInfoText(const MissingPropertyInfo &m)
{
    // The head and the closing lines are added whatever the flags say, so call this only when
    // any() is true.
    QString text = QStringLiteral("Before this Property can be saved you must complete the following:") + CrLf + QLatin1Char('\n');
    // Puts each gap on its own line, indented by a tab.
    const auto line = [&text](const char *what) { text += QLatin1Char('\t') + QLatin1String(what) + CrLf; };
    if (m.code)
        line("- enter a valid Property Code");
    if (m.name)
        line("- enter an Property Name");
    if (m.units)
        line("- select Single or Multiple Unit");
    if (m.city)
        line("- select a City for the Property address");
    if (m.province)
        line("- select a Province for the Property address");
    text += CrLf + QStringLiteral("When the all required information has been entered you can") + CrLf
        + QStringLiteral("successfully save the Property. Information that needs to be added") + CrLf
        + QStringLiteral("is labeled in red.");
    return text;
}

NameCheck checkPropertyName(const QString &text)
{
    // Trimmed first, so a name of blanks only is Empty and not Ok.
    const QString name = text.trimmed();
    if (name.isEmpty())
        return NameCheck::Empty;
    if (name.contains(QLatin1Char('\'')))
        return NameCheck::Apostrophe;
    return NameCheck::Ok;
}

// Writes floors only when the result is Ok; for Empty and Invalid the caller's value stays as it
// was.
FloorsCheck checkFloors(const QString &text, qint32 *floors)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return FloorsCheck::Empty;
    bool ok = false;
    double typed = QLocale().toDouble(t, &ok);
    // The user's locale goes first, then the C locale with its decimal point. Where the comma is
    // the decimal sign, "2,5" passes the first try, and text refused there gets a second chance.
    if (!ok)
        typed = QLocale::c().toDouble(t, &ok);
    // A part floor goes to the nearest whole number, a half to the even one (2.5 is 2, 3.5 is 4).
    const double value = ok ? std::nearbyint(typed) : -1.0;
    // The range is tested after rounding: 255.4 becomes 255 and passes, 255.5 goes to the even 256
    // and is refused, and -0.4 rounds to zero and passes.
    if (!ok || value < 0 || value > 255)
        return FloorsCheck::Invalid;
    *floors = static_cast<qint32>(value);
    return FloorsCheck::Ok;
}

std::optional<QDate> parseEntryDate(const QString &text, int dateFormat)
{
    // Blank text is a valid entry and gives a date, so callers can take a result without a value
    // as a typing error.
    if (text.trimmed().isEmpty())
        return DateText::emptyDate();
    const QDate date = EditBox::parseDate(text.trimmed(), EditBox::dateType(dateFormat));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString codeCaption(const QString &number)
{
    // Trimming keeps the blank in front the only one: " 1001 " becomes " 1001".
    return QLatin1Char(' ') + number.trimmed();
}

namespace texts {
// The extern declarations in the header give these const titles external linkage; without them
// each would be private to its source file. The longer texts are functions, so they join CrLf when
// called and do not depend on the order in which static objects of different source files are
// initialised.
const QString SaveChangesTitle = QStringLiteral("Save Changes");
QString saveChangesProperty()
{
    return QStringLiteral("Changes have been made to the current Property.") + CrLf + QStringLiteral("Do you want to save these changes?");
}
QString saveChangesUnit()
{
    return QStringLiteral("Changes have been made to the current Unit.") + CrLf + QStringLiteral("Do you want to save these changes?");
}
const QString RequiredTitle = QStringLiteral("Required Information Missing");
const QString DuplicateCodeTitle = QStringLiteral("Invalid Property Code");
QString duplicateCode()
{
    return QStringLiteral("The entered Property Code already exists.") + CrLf + QStringLiteral("Please enter another unique Property Code.");
}
const QString InvalidNameTitle = QStringLiteral("Invalid Property Name");
QString invalidName()
{
    return QStringLiteral("An invalid property name has been detected.") + CrLf + QLatin1Char('\n')
        + QStringLiteral("The Property name cannot contain an apostrophe.") + CrLf
        + QStringLiteral("Please re-enter a property name without any special characters.");
}
QString nameRequired() { return QStringLiteral("Please enter a Property Name."); }
const QString InvalidDateTitle = QStringLiteral("Invalid Date");
QString invalidDate() { return QStringLiteral("The date as entered is invalid.") + CrLf + QStringLiteral("Please re-enter the date."); }
const QString InvalidFloorsTitle = QStringLiteral("Invalid Floors");
QString invalidFloors()
{
    return QStringLiteral("The minimun number of floors for a property is '1'.") + CrLf + QStringLiteral("Please ensure that your value is correct.");
}
QString floorsTooMany() { return QStringLiteral("The number of floors must be a whole number from 0 to 255."); }
const QString InvalidInputTitle = QStringLiteral("Invalid Input");
QString invalidEmail()
{
    return QStringLiteral("The e-mail address as entered is invalid.") + CrLf
        + QStringLiteral("Please re-enter the address, or leave it empty.");
}
const QString CancelNewPropertyTitle = QStringLiteral("Cancel New Property");
QString cancelNewProperty() { return QStringLiteral("Are you sure that you want to Cancel.") + CrLf + QStringLiteral("the current new Property?"); }
QString noProperties() { return QStringLiteral("There are NO existing Properties. Click the 'New' button to add a Property."); }
QString jumpToHint() { return QStringLiteral("Type the Property name or code and press 'Enter' to view the Property information."); }
QString optionalFieldsMissing()
{
    return QStringLiteral("One or more required Optional Field values is missing.") + CrLf
        + QStringLiteral("Please ensure that all required values are entered.") + CrLf + QLatin1Char('\n')
        + QStringLiteral("Required Optional Field values are denoted with an asterisk.");
}
}

}
