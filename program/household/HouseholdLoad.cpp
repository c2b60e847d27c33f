/*
 * Fills the household's record lists from stored procedures. The member, reference and emergency
 * contact loaders share loadList, which runs a procedure by applicant and lets a lambda copy each
 * row into its element. The two loaders for a person picked in the finder share takeNewMember,
 * which overwrites one existing element instead. Income takes two calls: Get_IncomeField fetches
 * the field definitions, and Get_Income needs them to build one entry per field before it lays the
 * stored amounts over them. Each loader returns false after reporting a failure.
 */
#include "program/household/HouseholdStore.h"

#include "program/household/RowRules.h"

#include "common/CurrentError.h"
#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"

namespace household {

// The one empty date of the household records, used for loading and for the defaults of new
// members, so that both sides compare equal.
QDate noDate()
{
    return data::dialect::emptyDate();
}

namespace {

// Prefix of the routine name in error reports. Get_Income passes a location of its own instead.
const QString Location = QStringLiteral("modGeneral.");

// A list of the members still in the household is asked with the workstation's day (today).
bool runById(data::Connection &connection, const QString &procedure, const QString &parameter, qint32 id,
             data::Recordset *rows, const QDate &today = QDate())
{
    data::Command command(connection);
    command.setProcedure(procedure);
    command.appendInteger(parameter, id);
    // The default QDate is invalid, so a procedure that takes no day is run with the ID alone.
    if (today.isValid())
        command.appendDate(QStringLiteral("TODAY"), today);
    return command.execute(rows);
}

// The person columns a co-applicant takes from its Contact row, by the column rules.
void readCoApplicantPerson(const data::Recordset &r, CoApplicantInfo &e)
{
    readNumber(r, QStringLiteral("Salutation_ID"), &e.Salutation_ID);
    readPersonColumns(r, e);
    e.DOB = readDate(r, QStringLiteral("DOB"), noDate());
    readWorkAndVehicle(r, e);
    readBenefits(r, e);
}

// Unlike a co-applicant, a dependant gets a middle name but no work, vehicle or benefit columns.
void readDependantPerson(const data::Recordset &r, DependantInfo &e)
{
    readNumber(r, QStringLiteral("Salutation_ID"), &e.Salutation_ID);
    readPersonColumns(r, e);
    e.MiddleName = readText(r, QStringLiteral("MiddleName"));
    e.DOB = readDate(r, QStringLiteral("DOB"), noDate());
}

// Reads the columns that tie a person to the household, as named in the list procedures. A Contact
// row must not go through here: its ID is the person's key, not the member's.
template <typename T>
void readLink(const data::Recordset &r, T &e)
{
    readNumber(r, QStringLiteral("ID"), &e.ID);
    readNumber(r, QStringLiteral("Applicant_ID"), &e.Applicant_ID);
    readNumber(r, QStringLiteral("Contact_ID"), &e.Contact_ID);
    readNumber(r, QStringLiteral("Relationship_ID"), &e.Relationship_ID);
    e.MoveIn = readDate(r, QStringLiteral("MoveIn"), noDate());
    e.MoveOut = readDate(r, QStringLiteral("MoveOut"), noDate());
}

// Runs a list procedure and fills the list afresh, one element per row.
template <typename T, typename Fill>
bool loadList(data::Connection &connection, const QString &procedure, qint32 applicantId, QVector<T> &list,
              const QString &routine, Fill fill, const QDate &today = QDate())
{
    // Cleared before the query, so after a failure the list is empty and does not keep the members
    // of an earlier applicant.
    list.clear();
    data::Recordset rows;
    if (!runById(connection, procedure, QStringLiteral("AID"), applicantId, &rows, today)) {
        reportFailure(connection, Location + routine);
        return false;
    }
    // The elements are made in advance and filled by position, so recordCount must equal the
    // number of rows the loop visits; a larger walk would write past the end.
    list.resize(rows.recordCount());
    int i = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        fill(rows, list[i++]);
    return true;
}

// Returns true when the index is bad, after reporting it, so callers stop on true. With 3 members,
// index 2 passes and 3 is reported.
bool indexMissing(int index, int size, const QString &routine)
{
    if (index >= 0 && index < size)
        return false;
    ErrorMessenger(ErrorNumbers::InvalidCall, QStringLiteral("Subscript out of range"), Location + routine);
    return true;
}

}

// With previous set, the Prev procedure runs and no day is passed; otherwise the current date goes
// along as TODAY. The two choices belong together, so change them as a pair.
bool Get_CoAplicantInfo(data::Connection &connection, qint32 applicantId, QVector<CoApplicantInfo> &list, bool previous)
{
    return loadList(connection, previous ? QStringLiteral("sprCoApplicantsPrev") : QStringLiteral("sprCoApplicants"),
                    applicantId, list, QStringLiteral("Get_CoAplicantInfo"),
                    [](const data::Recordset &r, CoApplicantInfo &e) {
                        readLink(r, e);
                        readCoApplicantPerson(r, e);
                        readNumber(r, QStringLiteral("MaritalStatus_ID"), &e.MaritalStatus_ID);
                    },
                    previous ? QDate() : QDate::currentDate());
}

bool Get_DependantInfo(data::Connection &connection, qint32 applicantId, QVector<DependantInfo> &list, bool previous)
{
    return loadList(connection, previous ? QStringLiteral("sprDependantsPrev") : QStringLiteral("sprDependants"),
                    applicantId, list, QStringLiteral("Get_DependantInfo"),
                    [](const data::Recordset &r, DependantInfo &e) {
                        readLink(r, e);
                        readDependantPerson(r, e);
                    },
                    previous ? QDate() : QDate::currentDate());
}

// No day is passed, because references carry no move-in or move-out dates to judge by.
bool Get_ReferenceInfo(data::Connection &connection, qint32 applicantId, QVector<ReferenceInfo> &list)
{
    return loadList(connection, QStringLiteral("sprReferences"), applicantId, list, QStringLiteral("Get_ReferenceInfo"),
                    [](const data::Recordset &r, ReferenceInfo &e) {
                        readNumber(r, QStringLiteral("ID"), &e.ID);
                        readNumber(r, QStringLiteral("Applicant_ID"), &e.Applicant_ID);
                        e.Name = readText(r, QStringLiteral("Name"));
                        e.Phone = readText(r, QStringLiteral("Phone"));
                        e.Email = readText(r, QStringLiteral("Email"));
                        readFlag(r, QStringLiteral("Checked"), &e.Checked);
                        e.DateChecked = readDate(r, QStringLiteral("DateChecked"), noDate());
                        e.Comment = readText(r, QStringLiteral("Comment"));
                    });
}

bool Get_EmergContactInfo(data::Connection &connection, qint32 applicantId, QVector<EmergContactInfo> &list)
{
    return loadList(connection, QStringLiteral("sprEmergContacts"), applicantId, list,
                    QStringLiteral("Get_EmergContactInfo"), [](const data::Recordset &r, EmergContactInfo &e) {
                        readNumber(r, QStringLiteral("ID"), &e.ID);
                        readNumber(r, QStringLiteral("Applicant_ID"), &e.Applicant_ID);
                        e.Name = readText(r, QStringLiteral("Name"));
                        readNumber(r, QStringLiteral("Relationship_ID"), &e.Relationship_ID);
                        e.Phone1 = readText(r, QStringLiteral("Phone1"));
                        e.Phone2 = readText(r, QStringLiteral("Phone2"));
                        e.Comment = readText(r, QStringLiteral("Comment"));
                    });
}

namespace {

// A person picked in the finder becomes the member at `index`: the Contact row's columns, the
// person's key and the applicant. A vanished contact leaves the member as it was.
template <typename T, typename Read>
bool takeNewMember(data::Connection &connection, qint32 contactId, QVector<T> &list, int index, qint32 applicantId,
                   const QString &routine, Read readPerson)
{
    // Tested before the query, so a bad index costs no database call and list[index] below is
    // valid.
    if (indexMissing(index, list.size(), routine))
        return false;
    data::Recordset rows;
    if (!runById(connection, QStringLiteral("sprContactOneID"), QStringLiteral("CID"), contactId, &rows)) {
        reportFailure(connection, Location + routine);
        return false;
    }
    // Counts as success and shows no message, so true does not prove that the person was taken
    // over.
    if (rows.isEmpty())
        return true;
    rows.moveFirst();
    T &e = list[index];
    // In a Contact row the key column is called ID, so it goes to Contact_ID. The member's own ID
    // is not assigned here, which keeps a Contact key from being mistaken for a member key.
    e.Contact_ID = rows[QStringLiteral("ID")].toInt();
    e.Applicant_ID = applicantId;
    readPerson(rows, e);
    return true;
}

}

bool Get_NewCoApplicant(data::Connection &connection, qint32 contactId, QVector<CoApplicantInfo> &list, int index,
                        qint32 applicantId)
{
    return takeNewMember(connection, contactId, list, index, applicantId, QStringLiteral("Get_NewCoApplicant"),
                         [](const data::Recordset &rows, CoApplicantInfo &e) {
                             readCoApplicantPerson(rows, e);
                             readNumber(rows, QStringLiteral("MaritalStatus_ID"), &e.MaritalStatus_ID);
                         });
}

bool Get_NewDependant(data::Connection &connection, qint32 contactId, QVector<DependantInfo> &list, int index,
                      qint32 applicantId)
{
    return takeNewMember(connection, contactId, list, index, applicantId, QStringLiteral("Get_NewDependant"),
                         [](const data::Recordset &rows, DependantInfo &e) { readDependantPerson(rows, e); });
}

bool Get_IncomeField(data::Connection &connection, data::Recordset &fields, bool activeOnly)
{
    data::Command command(connection);
    command.setProcedure(activeOnly ? QStringLiteral("sprIncomeFieldsAct") : QStringLiteral("sprIncomeFieldsAll"));
    // Drops the rows of an earlier call, so they cannot be taken for the result if this one fails.
    fields = data::Recordset();
    if (!command.execute(&fields)) {
        reportFailure(connection, Location + QStringLiteral("Get_IncomeField"));
        return false;
    }
    fields.moveFirst();
    return true;
}

// A field without a stored amount still gets an entry, which lets the page offer it for input. The
// entries follow the order of the fields recordset.
bool Get_Income(data::Connection &connection, const data::Recordset &fields, qint32 contactId, qint32 applicantId,
                QVector<IncomeInfo> &list)
{
    list.clear();
    // Moving through the rows changes the recordset, and fields is const, so the walk uses a copy.
    data::Recordset walk = fields;
    for (walk.moveFirst(); !walk.eof(); walk.moveNext()) {
        IncomeInfo e;
        e.Contact_ID = contactId;
        e.Applicant_ID = applicantId;
        e.IncomeField_ID = walk[QStringLiteral("ID")].toInt();
        e.FieldName = walk[QStringLiteral("FieldName")].toText();
        list.append(e);
    }
    // Without fields no amount could find its entry, so the query is skipped.
    if (list.isEmpty())
        return true;
    data::Recordset rows;
    // If this query fails, the list already holds the entries without their amounts; callers must
    // go by the result, not by the list being filled.
    if (!runById(connection, QStringLiteral("sprIncomeOneContact"), QStringLiteral("CID"), contactId, &rows)) {
        reportFailure(connection, QStringLiteral("frmApplicant.Get_Income"));
        return false;
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // An amount stored under another applicant belongs to that household.
        const data::Field owner = rows[QStringLiteral("Applicant_ID")];
        // For applicant 12, rows of applicant 12 and rows with no applicant are kept, and a row of
        // applicant 15 is skipped. An applicantId of 0 or less turns the filter off.
        if (applicantId > 0 && !owner.isNull() && owner.toInt() != applicantId)
            continue;
        const qint32 fieldId = rows[QStringLiteral("IncomeField_ID")].toInt();
        for (IncomeInfo &e : list) {
            // A row whose field is not among the entries is left out, as can happen when the
            // fields were loaded with activeOnly. If two rows name the same field, the later one
            // replaces the earlier.
            if (e.IncomeField_ID == fieldId) {
                e.ID = rows[QStringLiteral("ID")].toInt();
                e.IncomeData = rows[QStringLiteral("IncomeData")].toCurrency();
            }
        }
    }
    return true;
}

}
