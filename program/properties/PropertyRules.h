#pragma once

#include "program/properties/PropertyRecord.h"

#include <QString>
#include <optional>

// The entry and save rules of the Property screen, apart from its widgets.
namespace properties {

// What the required-information check found missing, in the order the box lists it.
struct MissingPropertyInfo
{
    bool code = false;
    bool name = false;
    bool units = false;
    bool city = false;
    bool province = false;

    bool any() const { return code || name || units || city || province; }
};

MissingPropertyInfo missingPropertyInfo(const PropertyInfo &info, bool automaticNumbers);
// The "Required Information Missing" text for what is missing.
QString requiredPropertyInfoText(const MissingPropertyInfo &missing);

enum class NameCheck { Ok, Empty, Apostrophe };
NameCheck checkPropertyName(const QString &text);

// Floors as typed: a number from 0 to 255, rounded to a whole one; empty gives no value.
enum class FloorsCheck { Ok, Empty, Invalid };
FloorsCheck checkFloors(const QString &text, qint32 *floors);

// A date as typed in the company's date format; empty text is the empty date. No value
// for text that is not a date.
std::optional<QDate> parseEntryDate(const QString &text, int dateFormat);

// The caption of the code label: one blank and the number.
QString codeCaption(const QString &number);

namespace texts {
extern const QString SaveChangesTitle;
QString saveChangesProperty();
QString saveChangesUnit();
extern const QString RequiredTitle;
extern const QString DuplicateCodeTitle;
QString duplicateCode();
extern const QString InvalidNameTitle;
QString invalidName();
QString nameRequired();
extern const QString InvalidDateTitle;
QString invalidDate();
extern const QString InvalidFloorsTitle;
QString invalidFloors();
QString floorsTooMany();
extern const QString InvalidInputTitle;
QString invalidEmail();
QString cancelNewProperty();
extern const QString CancelNewPropertyTitle;
QString noProperties();
QString jumpToHint();
QString optionalFieldsMissing();
}

}
