/*
 * Reads applicants, their offers and contact persons from the database into plain records, and
 * answers questions about deleting an applicant or taking over a person. Most readers run a stored
 * procedure and fill the caller's output only after it has succeeded, so a failed read leaves what
 * the screen already holds. Failure and "nothing found" are reported separately. For a person
 * picked from the contacts, confirmContactTakeover uses contactLinkedElsewhere to see whether
 * others share that contact, and copyContact brings the person's details into the applicant
 * record.
 */
#include "program/applicants/ApplicantStore.h"

#include "program/household/RowRules.h"

#include "common/DialogService.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"

using household::readDate;
using household::readFlag;
using household::readNumber;
using household::readText;

namespace applicants {

// Gives "1023 (Smith, Ann)". The punctuation stays when the names are empty, as in "1023 (, )".
// Number and names are all part of the text, so a search of the captions can hit any of them.
QString treeCaption(const TreeRow &row)
{
    return row.appNumber + QStringLiteral(" (") + row.lastName + QStringLiteral(", ") + row.firstName + QLatin1Char(')');
}

// Reads one portion of the tree, at most as a list of light rows instead of full applicants. The
// flag all picks the procedure; after is the row to continue behind, or null to start at the
// beginning. On failure *rows is left alone.
bool readApplicantTree(data::Connection &connection, bool all, QVector<TreeRow> *rows, const TreeRow *after,
                       qint32 count)
{
    data::Command command(connection);
    command.setProcedure(all ? QStringLiteral("sprApplicantTree") : QStringLiteral("sprApplicantTreeAct"));
    // The position is passed as number and ID together, which tells apart two applicants with the
    // same number. Without a row to continue from, the start is an empty number and ID 0.
    command.appendText(QStringLiteral("AfterNumber"), after ? after->appNumber : QString());
    command.appendInteger(QStringLiteral("AfterID"), after ? after->id : 0);
    command.appendInteger(QStringLiteral("Rows"), count);
    data::Recordset set;
    if (!command.execute(&set))
        return false;
    // The list is replaced, not extended, so a caller that collects several portions must add them
    // up itself. The command has already run by now, so after may point into this same list.
    rows->clear();
    rows->reserve(set.recordCount());
    for (set.moveFirst(); !set.eof(); set.moveNext()) {
        TreeRow row;
        row.id = set[QStringLiteral("ID")].toInt();
        row.status = set[QStringLiteral("Status")].toInt();
        row.appNumber = readText(set, QStringLiteral("AppNumber"));
        row.lastName = readText(set, QStringLiteral("LastName"));
        row.firstName = readText(set, QStringLiteral("FirstName"));
        rows->append(row);
    }
    return true;
}

namespace {

// Fills the part of the record that describes the person and the address, from the same row that
// holds the applicant's columns. The two household helpers read the columns that applicants share
// with other household records.
void readPerson(const data::Recordset &r, ApplicantInfo &a)
{
    household::readPersonColumns(r, a);
    a.MiddleName = readText(r, QStringLiteral("MiddleName"));
    readNumber(r, QStringLiteral("Address_ID"), &a.Address_ID);
    a.Phone2 = readText(r, QStringLiteral("Phone2"));
    readNumber(r, QStringLiteral("Spok_Language_ID"), &a.Spok_Language_ID);
    readNumber(r, QStringLiteral("Writ_Language_ID"), &a.Writ_Language_ID);
    household::readWorkAndVehicle(r, a);
    a.DriversLic = readText(r, QStringLiteral("DriversLic"));
    a.Street1 = readText(r, QStringLiteral("Street1"));
    a.Street2 = readText(r, QStringLiteral("Street2"));
    readNumber(r, QStringLiteral("City_ID"), &a.City_ID);
    readNumber(r, QStringLiteral("Province_ID"), &a.Province_ID);
    a.PostalCode = readText(r, QStringLiteral("PostalCode"));
    readNumber(r, QStringLiteral("Country_ID"), &a.Country_ID);
}

// A Null date of birth leaves the field; a stored empty date is the empty date.
void readBirthDate(const data::Recordset &r, QDate *dob)
{
    if (!r[QStringLiteral("DOB")].isNull())
        *dob = readDate(r, QStringLiteral("DOB"), noDate());
}

}

// Builds the whole record in a local and hands it over only for Loaded. With Failed or NotFound
// *info stays as it was, so the screen can go on showing the current applicant. No message is
// shown here; the caller picks one from the result.
LoadResult readApplicant(data::Connection &connection, qint32 id, ApplicantInfo *info)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprApplicantOneID"));
    command.appendInteger(QStringLiteral("AID"), id);
    data::Recordset r;
    if (!command.execute(&r))
        return LoadResult::Failed;
    if (r.isEmpty())
        return LoadResult::NotFound;
    r.moveFirst();
    // Starting from a fresh record keeps values of a previously shown applicant from surviving
    // where a column is Null.
    ApplicantInfo a;
    readNumber(r, QStringLiteral("ID"), &a.ID);
    a.AppNumber = readText(r, QStringLiteral("AppNumber"));
    a.AppDate = readDate(r, QStringLiteral("AppDate"), noDate());
    a.AppTime = household::readTime(r, QStringLiteral("AppTime"));
    a.AccpacID = readText(r, QStringLiteral("AccpacID"));
    readNumber(r, QStringLiteral("Contact_ID"), &a.Contact_ID);
    readNumber(r, QStringLiteral("Status"), &a.Status);
    a.StatusChange = readDate(r, QStringLiteral("StatusChange"), noDate());
    readFlag(r, QStringLiteral("MarketRent"), &a.MarketRent);
    readNumber(r, QStringLiteral("OffersMade"), &a.OffersMade);
    a.Notes = readText(r, QStringLiteral("Notes"));
    readFlag(r, QStringLiteral("Modified"), &a.Modified);
    readFlag(r, QStringLiteral("Supportive"), &a.Supportive);
    readFlag(r, QStringLiteral("Accessible"), &a.Accessible);
    readFlag(r, QStringLiteral("Pets"), &a.Pets);
    readFlag(r, QStringLiteral("Parking"), &a.Parking);
    readFlag(r, QStringLiteral("Citizen"), &a.Citizen);
    readNumber(r, QStringLiteral("Bank_ID"), &a.Bank_ID);
    a.BkBranch = readText(r, QStringLiteral("BkBranch"));
    a.BkAccount = readText(r, QStringLiteral("BkAccount"));
    a.BkAccOwner = readText(r, QStringLiteral("BkAccOwner"));
    // A Null balance leaves the record's initial value in place. The value is read as currency,
    // the same type in which writeApplicant stores it.
    if (!r[QStringLiteral("OpenBal")].isNull())
        a.OpenBal = r[QStringLiteral("OpenBal")].toCurrency();
    a.WL_Municipality = readText(r, QStringLiteral("WL_Municipality"));
    a.WL_Property = readText(r, QStringLiteral("WL_Property"));
    a.WL_UnitType = readText(r, QStringLiteral("WL_UnitType"));
    // A Null priority becomes -1, the value for no priority, which keeps it apart from a real 0.
    // Saving the record afterwards stores the -1.
    a.WL_Priority = r[QStringLiteral("WL_Priority")].isNull() ? -1 : r[QStringLiteral("WL_Priority")].toInt();
    readNumber(r, QStringLiteral("WL_Floor"), &a.WL_Floor);
    // Null and a stored empty date differ here: Null proposes today, while the empty date stays
    // empty. A Null read on 5 March therefore shows 5 March, and a save would store it.
    a.WL_MoveIn = r[QStringLiteral("WL_MoveIn")].isNull() ? QDate::currentDate()
                                                          : readDate(r, QStringLiteral("WL_MoveIn"), noDate());
    readNumber(r, QStringLiteral("ClientType_ID"), &a.ClientType_ID);
    readNumber(r, QStringLiteral("Salutation_ID"), &a.Salutation_ID);
    readNumber(r, QStringLiteral("MaritalStatus_ID"), &a.MaritalStatus_ID);
    readPerson(r, a);
    // The record is still fresh at this point, so a Null date of birth leaves the initial value of
    // DOB.
    readBirthDate(r, &a.DOB);
    household::readBenefits(r, a);
    a.Indiv = readText(r, QStringLiteral("Indiv"));
    *info = a;
    return LoadResult::Loaded;
}

void showApplicantNotFound()
{
    Dialogs::message(QStringLiteral("The Applicant that you requested does not exist in the database.\r\n"
                                    "Please select an Applicant from the list or use the Applicant Finder."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Applicant Not Found"));
}

// An applicant without offers gives an empty list and true. On false the list still holds what it
// held before the call.
bool readOffers(data::Connection &connection, qint32 applicantId, QVector<OfferRow> *offers)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprOffersByAppl"));
    command.appendInteger(QStringLiteral("AID"), applicantId);
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    offers->clear();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        offers->append({rows[QStringLiteral("ID")].toInt(), rows[QStringLiteral("Unit_ID")].toInt(),
                        rows[QStringLiteral("Status")].toInt()});
    return true;
}

// Looks at the status alone: Rented and Arrears block the deletion, and any other value, Inactive
// included, allows it.
bool deleteAllowedForStatus(qint32 status)
{
    return status != Rented && status != Arrears;
}

// Returns false only when the read failed. An unknown contact returns true with *found false. In
// both cases *info is unchanged, so test the result first and *found second.
bool copyContact(data::Connection &connection, qint32 contactId, ApplicantInfo *info, bool *found)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprContactOneID"));
    command.appendInteger(QStringLiteral("CID"), contactId);
    data::Recordset r;
    *found = false;
    if (!command.execute(&r))
        return false;
    if (r.isEmpty())
        return true;
    r.moveFirst();
    // Starts from the current record, so the applicant's own data, such as number, status and
    // notes, survives the change of person.
    ApplicantInfo a = *info;
    // With the contact's key in the record, a later save works on that existing contact and does
    // not insert a second one.
    readNumber(r, QStringLiteral("ID"), &a.Contact_ID);
    // Each Null column keeps the record's own value, as the copy skips it.
    const auto keepText = [&r](const QString &column, QString *field) {
        if (!r[column].isNull())
            *field = r[column].toText();
    };
    // Column names and target fields are paired by position, 18 in each list. An entry added or
    // moved in one must be added or moved in the other, or a column lands in the wrong field.
    const QString texts[] = {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                             QStringLiteral("Phone1"), QStringLiteral("Phone2"), QStringLiteral("Email"),
                             QStringLiteral("SIN"), QStringLiteral("Occupation"), QStringLiteral("Employer"),
                             QStringLiteral("EmpPhone"), QStringLiteral("EmpContact"), QStringLiteral("DriversLic"),
                             QStringLiteral("VehModel"), QStringLiteral("VehColour"), QStringLiteral("VehLicence"),
                             QStringLiteral("Street1"), QStringLiteral("Street2"), QStringLiteral("PostalCode")};
    // The pointers lead into the local copy, so the caller's record is not touched until the copy
    // is assigned at the end.
    QString *const fields[] = {&a.LastName, &a.FirstName, &a.MiddleName, &a.Phone1, &a.Phone2, &a.Email,
                               &a.SIN, &a.Occupation, &a.Employer, &a.EmpPhone, &a.EmpContact, &a.DriversLic,
                               &a.VehModel, &a.VehColour, &a.VehLicence, &a.Street1, &a.Street2, &a.PostalCode};
    // The count comes from the names alone; the list of fields must be at least as long.
    for (int i = 0; i < int(std::size(texts)); ++i)
        keepText(texts[i], fields[i]);
    readNumber(r, QStringLiteral("Address_ID"), &a.Address_ID);
    a.DOB = readDate(r, QStringLiteral("DOB"), noDate());
    readNumber(r, QStringLiteral("Gender"), &a.Gender);
    readNumber(r, QStringLiteral("Pref_Language_ID"), &a.Pref_Language_ID);
    readNumber(r, QStringLiteral("Spok_Language_ID"), &a.Spok_Language_ID);
    readNumber(r, QStringLiteral("Writ_Language_ID"), &a.Writ_Language_ID);
    readNumber(r, QStringLiteral("Veh_Province_ID"), &a.Veh_Province_ID);
    readNumber(r, QStringLiteral("City_ID"), &a.City_ID);
    readNumber(r, QStringLiteral("Province_ID"), &a.Province_ID);
    readNumber(r, QStringLiteral("Country_ID"), &a.Country_ID);
    readNumber(r, QStringLiteral("RentCalculation"), &a.RentCalculation);
    *info = a;
    *found = true;
    return true;
}

// Tells whether another applicant or any co-applicant uses the contact. Only the applicant count
// leaves out exceptApplicantId; a co-applicant row counts whichever applicant it belongs to. If
// contact 40 belongs to applicant 7 alone, excepting 7 gives the counts 0 and 0 and thus false,
// while excepting 0 gives 1 and 0 and thus true.
bool contactLinkedElsewhere(data::Connection &connection, qint32 contactId, qint32 exceptApplicantId, bool *linked)
{
    bool ok = false;
    // The query gives two rows, one count for each table. contactId is passed twice because each
    // question mark takes its own value, in order.
    const data::Recordset rows = connection.query(
        QStringLiteral("SELECT COUNT(*) AS [N] FROM [Applicant] WHERE [Contact_ID] = ? AND [ID] <> ? "
                       "UNION ALL SELECT COUNT(*) FROM [CoApplicant] WHERE [Contact_ID] = ?;"),
        {contactId, exceptApplicantId, contactId}, &ok);
    *linked = false;
    if (!ok)
        return false;
    // Moving through the rows changes the recordset's position, which the const result does not
    // allow, so a copy is walked.
    data::Recordset walk = rows;
    for (walk.moveFirst(); !walk.eof(); walk.moveNext())
        if (walk.field(0).toInt() > 0)
            *linked = true;
    return true;
}

// True means the person may be used. Someone linked nowhere else is accepted without a question.
// The question matters because a contact is one shared row: saving it for this applicant changes
// what the others see.
bool confirmContactTakeover(data::Connection &connection, qint32 contactId, qint32 applicantId)
{
    bool linked = false;
    // If the links cannot be read, the failure is reported and the answer is no, so a shared
    // person is not taken over unasked.
    if (!contactLinkedElsewhere(connection, contactId, applicantId, &linked)) {
        household::reportFailure(connection, QStringLiteral("frmApplicant.qvbContact_Click"));
        return false;
    }
    if (!linked)
        return true;
    return Dialogs::message(QStringLiteral("The person chosen already belongs to another applicant or household.\r\n"
                                           "Saving this applicant will change that person's details there as well.\r\n\r\n"
                                           "Do you want to use this person?"),
                            Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QStringLiteral("Contact Finder"), 2)
        == Dialogs::Answer::Yes;
}

}
