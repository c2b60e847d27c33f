#pragma once

#include "program/household/HouseholdRecords.h"

#include "platform/data/Command.h"
#include "platform/data/Recordset.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace data { class Connection; }

// How a row is read into a record and how a failure is reported, the same for the
// household and applicant routines.
namespace household {

// A Null text gives an empty text, never trimmed.
QString readText(const data::Recordset &rows, const QString &column);
// A Null number leaves the field as it was.
void readNumber(const data::Recordset &rows, const QString &column, qint32 *field);
// A flag becomes 1 or 0 (a stored -1 counts as set); a Null leaves the field.
void readFlag(const data::Recordset &rows, const QString &column, qint32 *field);
// A Null or empty date gives fallback.
QDate readDate(const data::Recordset &rows, const QString &column, const QDate &fallback);
// The time of day of a stored date and time; invalid for no time (DateText::storedTime).
QTime readTime(const data::Recordset &rows, const QString &column);

// A date as written: the date held, the empty date included; a null date binds Null.
void appendDate(data::Command &command, const QString &name, const QDate &date);

// An insert whose "SELECT @@IDENTITY AS ID" gives the new key; false without one.
bool executeInsert(data::Command &command, qint32 *newId);
// A write that must change exactly one row.
bool executeOne(data::Command &command, const QString &what);

// The connection's first error in the general error box under location, then clears the
// connection's errors.
void reportFailure(data::Connection &connection, const QString &location);

// Column groups that the applicant's own person row and the household members' rows
// share, read and appended in the statements' order.
template <typename T>
void readPersonColumns(const data::Recordset &r, T &e)
{
    e.LastName = readText(r, QStringLiteral("LastName"));
    e.FirstName = readText(r, QStringLiteral("FirstName"));
    e.Phone1 = readText(r, QStringLiteral("Phone1"));
    e.Email = readText(r, QStringLiteral("Email"));
    readNumber(r, QStringLiteral("Gender"), &e.Gender);
    e.SIN = readText(r, QStringLiteral("SIN"));
    readNumber(r, QStringLiteral("Pref_Language_ID"), &e.Pref_Language_ID);
}

template <typename T>
void readWorkAndVehicle(const data::Recordset &r, T &e)
{
    e.Occupation = readText(r, QStringLiteral("Occupation"));
    e.Employer = readText(r, QStringLiteral("Employer"));
    e.EmpPhone = readText(r, QStringLiteral("EmpPhone"));
    e.EmpContact = readText(r, QStringLiteral("EmpContact"));
    e.VehModel = readText(r, QStringLiteral("VehModel"));
    e.VehColour = readText(r, QStringLiteral("VehColour"));
    e.VehLicence = readText(r, QStringLiteral("VehLicence"));
    readNumber(r, QStringLiteral("Veh_Province_ID"), &e.Veh_Province_ID);
}

// ODSP and OW flags, Indiv (a Null leaves it), OWType (a Null is -1) and RentCalculation.
template <typename T>
void readBenefits(const data::Recordset &r, T &e)
{
    readFlag(r, QStringLiteral("ODSP"), &e.ODSP);
    if (!r[QStringLiteral("Indiv")].isNull())
        e.Indiv = readText(r, QStringLiteral("Indiv"));
    readFlag(r, QStringLiteral("OW"), &e.OW);
    e.OWType = r[QStringLiteral("OWType")].isNull() ? -1 : r[QStringLiteral("OWType")].toInt();
    readNumber(r, QStringLiteral("RentCalculation"), &e.RentCalculation);
}

template <typename T>
void appendEmployment(data::Command &c, const T &e)
{
    c.appendText(QStringLiteral("Occupation"), e.Occupation, widths::Name);
    c.appendText(QStringLiteral("Employer"), e.Employer, widths::Name);
    c.appendText(QStringLiteral("EmpPhone"), e.EmpPhone, widths::Phone);
    c.appendText(QStringLiteral("EmpContact"), e.EmpContact, widths::Name);
}

template <typename T>
void appendVehicleAndBenefits(data::Command &c, const T &e)
{
    c.appendText(QStringLiteral("VehModel"), e.VehModel, widths::Name);
    c.appendText(QStringLiteral("VehColour"), e.VehColour, widths::Name);
    c.appendText(QStringLiteral("VehLicence"), e.VehLicence, widths::Name);
    c.appendInteger(QStringLiteral("Veh_Province_ID"), e.Veh_Province_ID);
    c.appendFlag(QStringLiteral("ODSP"), e.ODSP != 0);
    c.appendText(QStringLiteral("Indiv"), e.Indiv, widths::Indiv);
    c.appendFlag(QStringLiteral("OW"), e.OW != 0);
    // -1 (none chosen) is a stored value, so it travels signed.
    c.appendSmallInt(QStringLiteral("OWType"), e.OWType);
    c.appendTinyInt(QStringLiteral("RentCalculation"), e.RentCalculation);
}

// The stamps of an insert (Entered, EnteredBy) or an update (Maintained, MaintainedBy):
// today without a time, and the login's first 20 characters.
void appendStamps(data::Command &command, bool insert, const QString &login);

// The statements that insert and update a person's Contact row.
QString contactInsertText();
QString contactUpdateText();

// Inserts the person's Contact row (its new key into Contact_ID) or updates it; the
// applicant's own person and the tenant's write it the same way.
template <typename T>
bool writeContactRow(data::Connection &connection, T &a, const QString &login)
{
    data::Command c(connection);
    const bool insert = a.Contact_ID == 0;
    c.setText(insert ? contactInsertText() : contactUpdateText());
    c.appendText(QStringLiteral("LastName"), a.LastName, widths::Name);
    c.appendText(QStringLiteral("FirstName"), a.FirstName, widths::Name);
    c.appendText(QStringLiteral("MiddleName"), a.MiddleName, widths::Name);
    c.appendInteger(QStringLiteral("Salutation_ID"), a.Salutation_ID);
    c.appendInteger(QStringLiteral("MaritalStatus_ID"), a.MaritalStatus_ID);
    c.appendInteger(QStringLiteral("Address_ID"), a.Address_ID);
    c.appendText(QStringLiteral("Phone1"), a.Phone1, widths::Phone);
    c.appendText(QStringLiteral("Phone2"), a.Phone2, widths::Phone);
    c.appendText(QStringLiteral("Email"), a.Email, widths::Name);
    // An update stores no date of birth as Null.
    appendDate(c, QStringLiteral("DOB"), !insert && a.DOB == noDate() ? QDate() : a.DOB);
    c.appendTinyInt(QStringLiteral("Gender"), a.Gender);
    c.appendText(QStringLiteral("SIN"), a.SIN, widths::SIN);
    c.appendInteger(QStringLiteral("Pref_Language_ID"), a.Pref_Language_ID);
    c.appendInteger(QStringLiteral("Spok_Language_ID"), a.Spok_Language_ID);
    c.appendInteger(QStringLiteral("Writ_Language_ID"), a.Writ_Language_ID);
    appendEmployment(c, a);
    c.appendText(QStringLiteral("DriversLic"), a.DriversLic, widths::Name);
    appendVehicleAndBenefits(c, a);
    appendStamps(c, insert, login);
    if (insert)
        return executeInsert(c, &a.Contact_ID);
    c.appendInteger(QStringLiteral("ID"), a.Contact_ID);
    return executeOne(c, QStringLiteral("person"));
}

}
