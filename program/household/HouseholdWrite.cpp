/*
 * Writes household elements to the database with parameterised INSERT and UPDATE statements. A
 * public writer pairs its SQL with an append function that binds the element's values, and passes
 * both to insertElement or updateElement, which check the index, run the command and report
 * failures. Placeholders are filled by position, so the append order and the column order in the
 * SQL must change together. New keys go straight into the list element, and the member saves
 * depend on that: the contact is written first, and the link row then binds the Contact_ID it left
 * there.
 */
#include "program/household/HouseholdStore.h"

#include "program/household/RowRules.h"

#include "common/CurrentError.h"
#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"

namespace household {

namespace {

const QString Location = QStringLiteral("modGeneral.");

// Unlike the quiet index check in keyMissing, this one tells the user which routine was called
// with a bad index. True means the caller must stop before it touches list[index].
bool indexMissing(int index, int size, const QString &routine)
{
    if (index >= 0 && index < size)
        return false;
    ErrorMessenger(ErrorNumbers::InvalidCall, QStringLiteral("Subscript out of range"), Location + routine);
    return true;
}

// Gives false whatever happens, so a writer can report and leave in a single return statement.
bool fail(data::Connection &connection, const QString &routine)
{
    reportFailure(connection, Location + routine);
    return false;
}

// Serves both the insert and the update of a co-applicant's Contact row, whose column lists differ
// only in the last two names. The ten values bound here are followed by thirteen from the two
// helpers, Occupation to RentCalculation, and two stamps: 25 in all, one for each placeholder of
// the insert. The update has one more, for the ID that updateElement adds at the end.
void appendCoApplicantContact(data::Command &c, const CoApplicantInfo &e, bool insert, const QString &login)
{
    c.appendText(QStringLiteral("LastName"), e.LastName, widths::Name);
    c.appendText(QStringLiteral("FirstName"), e.FirstName, widths::Name);
    c.appendInteger(QStringLiteral("Salutation_ID"), e.Salutation_ID);
    c.appendInteger(QStringLiteral("MaritalStatus_ID"), e.MaritalStatus_ID);
    c.appendText(QStringLiteral("Phone1"), e.Phone1, widths::Phone);
    c.appendText(QStringLiteral("Email"), e.Email, widths::Name);
    appendDate(c, QStringLiteral("DOB"), e.DOB);
    c.appendTinyInt(QStringLiteral("Gender"), e.Gender);
    c.appendText(QStringLiteral("SIN"), e.SIN, widths::SIN);
    c.appendInteger(QStringLiteral("Pref_Language_ID"), e.Pref_Language_ID);
    appendEmployment(c, e);
    appendVehicleAndBenefits(c, e);
    // The stamps come last in both statements: Entered and EnteredBy for an insert, Maintained and
    // MaintainedBy for an update. The insert flag must therefore agree with the SQL in use.
    appendStamps(c, insert, login);
}

// Ten values and two stamps fill the twelve placeholders of the insert. Marital status,
// employment, vehicle and benefit columns are not among them, so updating a person as a dependant
// leaves whatever those columns hold.
void appendDependantContact(data::Command &c, const DependantInfo &e, bool insert, const QString &login)
{
    c.appendText(QStringLiteral("LastName"), e.LastName, widths::Name);
    c.appendText(QStringLiteral("FirstName"), e.FirstName, widths::Name);
    c.appendText(QStringLiteral("MiddleName"), e.MiddleName, widths::Name);
    c.appendInteger(QStringLiteral("Salutation_ID"), e.Salutation_ID);
    c.appendText(QStringLiteral("Phone1"), e.Phone1, widths::Phone);
    c.appendText(QStringLiteral("Email"), e.Email, widths::Name);
    appendDate(c, QStringLiteral("DOB"), e.DOB);
    c.appendTinyInt(QStringLiteral("Gender"), e.Gender);
    c.appendText(QStringLiteral("SIN"), e.SIN, widths::SIN);
    c.appendInteger(QStringLiteral("Pref_Language_ID"), e.Pref_Language_ID);
    appendStamps(c, insert, login);
}

// Binds the CoApplicant link row for both kinds of member. Without the flag there are five values;
// with it, Dependant goes in between Relationship_ID and MoveIn, as the dependant insert lists it.
// Passing true with any other link statement would push both dates one placeholder too far.
template <typename T>
void appendLink(data::Command &c, const T &e, bool dependantInsert)
{
    c.appendInteger(QStringLiteral("Applicant_ID"), e.Applicant_ID);
    c.appendInteger(QStringLiteral("Contact_ID"), e.Contact_ID);
    c.appendInteger(QStringLiteral("Relationship_ID"), e.Relationship_ID);
    if (dependantInsert)
        c.appendFlag(QStringLiteral("Dependant"), true);
    appendDate(c, QStringLiteral("MoveIn"), e.MoveIn);
    appendDate(c, QStringLiteral("MoveOut"), e.MoveOut);
}

// The same seven values, in this order, fill the insert and the start of the update.
void appendReference(data::Command &c, const ReferenceInfo &e)
{
    c.appendInteger(QStringLiteral("Applicant_ID"), e.Applicant_ID);
    c.appendText(QStringLiteral("Name"), e.Name, widths::Name);
    c.appendText(QStringLiteral("Phone"), e.Phone, widths::Phone);
    c.appendText(QStringLiteral("Email"), e.Email, widths::Name);
    // A nonzero Checked of any value is bound as a set flag.
    c.appendFlag(QStringLiteral("Checked"), e.Checked != 0);
    appendDate(c, QStringLiteral("DateChecked"), e.DateChecked);
    c.appendText(QStringLiteral("Comment"), e.Comment, widths::Comment);
}

void appendEmergContact(data::Command &c, const EmergContactInfo &e)
{
    c.appendInteger(QStringLiteral("Applicant_ID"), e.Applicant_ID);
    c.appendText(QStringLiteral("Name"), e.Name, widths::Name);
    c.appendInteger(QStringLiteral("Relationship_ID"), e.Relationship_ID);
    c.appendText(QStringLiteral("Phone1"), e.Phone1, widths::Phone);
    c.appendText(QStringLiteral("Phone2"), e.Phone2, widths::Phone);
    c.appendText(QStringLiteral("Comment"), e.Comment, widths::Comment);
}

// Applicant_ID comes last here, not first as in the other rows, because the Income statements name
// it last.
void appendIncome(data::Command &c, const IncomeInfo &e)
{
    c.appendInteger(QStringLiteral("Contact_ID"), e.Contact_ID);
    c.appendInteger(QStringLiteral("IncomeField_ID"), e.IncomeField_ID);
    c.appendCurrency(QStringLiteral("IncomeData"), e.IncomeData);
    c.appendInteger(QStringLiteral("Applicant_ID"), e.Applicant_ID);
}

// Runs an insert and stores the key it read back; the element is untouched on failure.
template <typename T, typename Append>
bool insertElement(data::Connection &connection, QVector<T> &list, int index, const QString &routine, const QString &sql,
                   qint32 T::*key, Append append)
{
    // Checked before the command is built, since append reads list[index] directly.
    if (indexMissing(index, list.size(), routine))
        return false;
    data::Command command(connection);
    command.setText(sql);
    append(command, list[index]);
    qint32 id = 0;
    if (!executeInsert(command, &id))
        return fail(connection, routine);
    // The key pointer selects the field that receives the new ID: Contact_ID for a Contact row,
    // the element's own ID for the other tables.
    list[index].*key = id;
    return true;
}

// Counterpart of insertElement for a stored row. The value behind key is bound after everything
// append added, because WHERE ([ID]=?) holds the last placeholder. The element is not changed.
// Callers test for key 0 beforehand, as this function would bind the 0 as it stands.
template <typename T, typename Append>
bool updateElement(data::Connection &connection, QVector<T> &list, int index, const QString &routine, const QString &sql,
                   qint32 T::*key, const QString &what, Append append)
{
    if (indexMissing(index, list.size(), routine))
        return false;
    data::Command command(connection);
    command.setText(sql);
    append(command, list[index]);
    command.appendInteger(QStringLiteral("ID"), list[index].*key);
    if (!executeOne(command, what))
        return fail(connection, routine);
    return true;
}

// Tells an update to insert instead. An index outside the list gives false, so the update goes on
// to indexMissing, which reports it under the update's own name. In a list of three, index 5 with
// key 0 gives false, while index 2 with key 0 gives true.
bool keyMissing(int index, int size, qint32 key)
{
    return index >= 0 && index < size && key == 0;
}

}

// SET NOCOUNT ON holds back the row count of the INSERT, so the SELECT supplies the first result
// that comes back. @@IDENTITY is the last identity value made in this session, so the SELECT has
// to stay directly behind the INSERT and in the same batch. The other inserts below are built in
// the same way.
bool AddNew_CoApplContact(data::Connection &connection, QVector<CoApplicantInfo> &list, int index, const QString &login)
{
    return insertElement(connection, list, index, QStringLiteral("AddNew_CoApplContact"),
        QStringLiteral("SET NOCOUNT ON;INSERT INTO [Contact] ([LastName],[FirstName],[Salutation_ID],[MaritalStatus_ID],"
                       "[Phone1],[Email],[DOB],[Gender],[SIN],[Pref_Language_ID],[Occupation],[Employer],[EmpPhone],"
                       "[EmpContact],[VehModel],[VehColour],[VehLicence],[Veh_Province_ID],[ODSP],[Indiv],[OW],[OWType],"
                       "[RentCalculation],[Entered],[EnteredBy]) Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"
                       "SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"),
        &CoApplicantInfo::Contact_ID,
        [&login](data::Command &c, const CoApplicantInfo &e) { appendCoApplicantContact(c, e, true, login); });
}

bool Update_CoApplContact(data::Connection &connection, QVector<CoApplicantInfo> &list, int index, const QString &login)
{
    // value(index) gives a default element with key 0 for a bad index, where list[index] would be
    // out of bounds. The index test inside keyMissing keeps that 0 from being taken for a new
    // person.
    if (keyMissing(index, list.size(), list.value(index).Contact_ID))
        return AddNew_CoApplContact(connection, list, index, login);
    return updateElement(connection, list, index, QStringLiteral("Update_CoApplContact"),
        QStringLiteral("UPDATE [Contact] SET [LastName]=?,[FirstName]=?,[Salutation_ID]=?,[MaritalStatus_ID]=?,[Phone1]=?,"
                       "[Email]=?,[DOB]=?,[Gender]=?,[SIN]=?,[Pref_Language_ID]=?,[Occupation]=?,[Employer]=?,[EmpPhone]=?,"
                       "[EmpContact]=?,[VehModel]=?,[VehColour]=?,[VehLicence]=?,[Veh_Province_ID]=?,[ODSP]=?,[Indiv]=?,"
                       "[OW]=?,[OWType]=?,[RentCalculation]=?,[Maintained]=?,[MaintainedBy]=? WHERE ([ID]=?);"),
        &CoApplicantInfo::Contact_ID, QStringLiteral("person"),
        [&login](data::Command &c, const CoApplicantInfo &e) { appendCoApplicantContact(c, e, false, login); });
}

// Does not name the Dependant column, so a co-applicant's row gets whatever the table supplies for
// it. Contact_ID must already be set in the element.
bool AddNew_CoApplicant(data::Connection &connection, QVector<CoApplicantInfo> &list, int index)
{
    return insertElement(connection, list, index, QStringLiteral("AddNew_CoApplicant"),
        QStringLiteral("SET NOCOUNT ON;INSERT INTO [CoApplicant] ([Applicant_ID],[Contact_ID],[Relationship_ID],[MoveIn],"
                       "[MoveOut]) Values (?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"),
        &CoApplicantInfo::ID, [](data::Command &c, const CoApplicantInfo &e) { appendLink(c, e, false); });
}

namespace {
// One update serves co-applicants and dependants. It leaves the Dependant column alone, so a link
// row keeps the kind it was inserted with. Five values and the ID fill its six placeholders.
const QString UpdateLink = QStringLiteral(
    "UPDATE [CoApplicant] SET [Applicant_ID]=?,[Contact_ID]=?,[Relationship_ID]=?,[MoveIn]=?,[MoveOut]=? WHERE ([ID]=?);");
}

bool Update_CoApplicant(data::Connection &connection, QVector<CoApplicantInfo> &list, int index)
{
    // After this switch a failure is reported under AddNew_CoApplicant, not under the update's
    // name.
    if (keyMissing(index, list.size(), list.value(index).ID))
        return AddNew_CoApplicant(connection, list, index);
    return updateElement(connection, list, index, QStringLiteral("Update_CoApplicant"), UpdateLink, &CoApplicantInfo::ID,
                         QStringLiteral("co-applicant"),
                         [](data::Command &c, const CoApplicantInfo &e) { appendLink(c, e, false); });
}

// The new key goes to Contact_ID; the element's ID belongs to the link row and is filled by
// AddNew_Dependant.
bool AddNew_DepContact(data::Connection &connection, QVector<DependantInfo> &list, int index, const QString &login)
{
    return insertElement(connection, list, index, QStringLiteral("AddNew_DepContact"),
        QStringLiteral("SET NOCOUNT ON;INSERT INTO [Contact] ([LastName],[FirstName],[MiddleName],[Salutation_ID],[Phone1],"
                       "[Email],[DOB],[Gender],[SIN],[Pref_Language_ID],[Entered],[EnteredBy]) Values (?,?,?,?,?,?,?,?,?,?,?,?);"
                       "SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"),
        &DependantInfo::Contact_ID,
        [&login](data::Command &c, const DependantInfo &e) { appendDependantContact(c, e, true, login); });
}

bool Update_DepContact(data::Connection &connection, QVector<DependantInfo> &list, int index, const QString &login)
{
    if (keyMissing(index, list.size(), list.value(index).Contact_ID))
        return AddNew_DepContact(connection, list, index, login);
    return updateElement(connection, list, index, QStringLiteral("Update_DepContact"),
        QStringLiteral("UPDATE [Contact] SET [LastName]=?,[FirstName]=?,[MiddleName]=?,[Salutation_ID]=?,[Phone1]=?,"
                       "[Email]=?,[DOB]=?,[Gender]=?,[SIN]=?,[Pref_Language_ID]=?,[Maintained]=?,[MaintainedBy]=? "
                       "WHERE ([ID]=?);"),
        &DependantInfo::Contact_ID, QStringLiteral("person"),
        [&login](data::Command &c, const DependantInfo &e) { appendDependantContact(c, e, false, login); });
}

// Writes to the same table as AddNew_CoApplicant, but sets the Dependant flag, which takes the
// fourth of the six placeholders.
bool AddNew_Dependant(data::Connection &connection, QVector<DependantInfo> &list, int index)
{
    return insertElement(connection, list, index, QStringLiteral("AddNew_Dependant"),
        QStringLiteral("SET NOCOUNT ON;INSERT INTO [CoApplicant] ([Applicant_ID],[Contact_ID],[Relationship_ID],[Dependant],"
                       "[MoveIn],[MoveOut]) Values (?,?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"),
        &DependantInfo::ID, [](data::Command &c, const DependantInfo &e) { appendLink(c, e, true); });
}

bool Update_Dependant(data::Connection &connection, QVector<DependantInfo> &list, int index)
{
    if (keyMissing(index, list.size(), list.value(index).ID))
        return AddNew_Dependant(connection, list, index);
    // appendLink gets false although this is a dependant, because UpdateLink has no placeholder
    // for the flag.
    return updateElement(connection, list, index, QStringLiteral("Update_Dependant"), UpdateLink, &DependantInfo::ID,
                         QStringLiteral("dependant"),
                         [](data::Command &c, const DependantInfo &e) { appendLink(c, e, false); });
}

namespace {

// The inserts and updates of one kind of household row keyed by its own ID.
template <typename T>
struct RowWrites
{
    // The five texts are filled by position in the functions below. They all have the same type,
    // so two in the wrong order would still compile.
    QString addRoutine;
    QString updateRoutine;
    QString what;
    QString insertSql;
    QString updateSql;
    // A plain function pointer is enough, as these rows carry no stamps and need no login; the
    // contact writers use lambdas to capture it.
    void (*append)(data::Command &, const T &);
};

template <typename T>
bool addRow(data::Connection &connection, QVector<T> &list, int index, const RowWrites<T> &w)
{
    return insertElement(connection, list, index, w.addRoutine, w.insertSql, &T::ID, w.append);
}

// A row never stored is inserted instead.
template <typename T>
bool updateRow(data::Connection &connection, QVector<T> &list, int index, const RowWrites<T> &w)
{
    // A bad index is not caught here but passes on to updateElement, which reports it.
    if (keyMissing(index, list.size(), list.value(index).ID))
        return addRow(connection, list, index, w);
    return updateElement(connection, list, index, w.updateRoutine, w.updateSql, &T::ID, w.what, w.append);
}

// Built on the first call and shared by later ones. The insert has seven placeholders and the
// update eight, the last one for the ID.
const RowWrites<ReferenceInfo> &referenceWrites()
{
    static const RowWrites<ReferenceInfo> w{
        QStringLiteral("AddNew_Reference"), QStringLiteral("Update_Reference"), QStringLiteral("reference"),
        QStringLiteral("SET NOCOUNT ON;INSERT INTO [References] ([Applicant_ID],[Name],[Phone],[Email],[Checked],"
                       "[DateChecked],[Comment]) Values (?,?,?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"),
        QStringLiteral("UPDATE [References] SET [Applicant_ID]=?,[Name]=?,[Phone]=?,[Email]=?,[Checked]=?,[DateChecked]=?,"
                       "[Comment]=? WHERE ([ID]=?);"),
        appendReference};
    return w;
}

// Six values are bound for both statements, and the update takes the ID as its seventh.
const RowWrites<EmergContactInfo> &emergContactWrites()
{
    static const RowWrites<EmergContactInfo> w{
        QStringLiteral("AddNew_EmergContact"), QStringLiteral("Update_EmergContact"), QStringLiteral("emergency contact"),
        QStringLiteral("SET NOCOUNT ON;INSERT INTO [EmergencyContact] ([Applicant_ID],[Name],[Relationship_ID],[Phone1],"
                       "[Phone2],[Comment]) Values (?,?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"),
        QStringLiteral("UPDATE [EmergencyContact] SET [Applicant_ID]=?,[Name]=?,[Relationship_ID]=?,[Phone1]=?,[Phone2]=?,"
                       "[Comment]=? WHERE ([ID]=?);"),
        appendEmergContact};
    return w;
}

// The update rewrites the person, field and household along with the amount, so these must be
// right in the element even when only the amount has changed.
const RowWrites<IncomeInfo> &incomeWrites()
{
    static const RowWrites<IncomeInfo> w{
        QStringLiteral("AddNew_Income"), QStringLiteral("Update_Income"), QStringLiteral("income"),
        QStringLiteral("SET NOCOUNT ON;INSERT INTO [Income] ([Contact_ID],[IncomeField_ID],[IncomeData],[Applicant_ID]) "
                       "Values (?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"),
        QStringLiteral("UPDATE [Income] SET [Contact_ID]=?,[IncomeField_ID]=?,[IncomeData]=?,[Applicant_ID]=? WHERE ([ID]=?);"),
        appendIncome};
    return w;
}

}

bool AddNew_Reference(data::Connection &connection, QVector<ReferenceInfo> &list, int index)
{
    return addRow(connection, list, index, referenceWrites());
}

bool Update_Reference(data::Connection &connection, QVector<ReferenceInfo> &list, int index)
{
    return updateRow(connection, list, index, referenceWrites());
}

bool AddNew_EmergContact(data::Connection &connection, QVector<EmergContactInfo> &list, int index)
{
    return addRow(connection, list, index, emergContactWrites());
}

bool Update_EmergContact(data::Connection &connection, QVector<EmergContactInfo> &list, int index)
{
    return updateRow(connection, list, index, emergContactWrites());
}

// Inserts whatever the amount is, zero included; the choice between updating and deleting by
// amount is made in Save_IncomeRow.
bool AddNew_Income(data::Connection &connection, QVector<IncomeInfo> &list, int index)
{
    return addRow(connection, list, index, incomeWrites());
}

bool Update_Income(data::Connection &connection, QVector<IncomeInfo> &list, int index)
{
    return updateRow(connection, list, index, incomeWrites());
}

namespace {

// The Contact row, then the link row, in one transaction; the element's keys return to
// what they were when anything fails.
template <typename T, typename ContactWrite, typename LinkWrite>
bool saveMember(data::Connection &connection, QVector<T> &list, int index, ContactWrite contactWrite, LinkWrite linkWrite,
                const QString &routine)
{
    // Must come first: the lines below and both callbacks use list[index] without a check of their
    // own.
    if (indexMissing(index, list.size(), routine))
        return false;
    const qint32 contactBefore = list[index].Contact_ID;
    const qint32 idBefore = list[index].ID;
    data::Transaction transaction(connection);
    bool ok = contactWrite();
    // The order matters, because the link row binds the Contact_ID that the contact insert has
    // just put into the element. For a new person with both keys 0, the contact insert may store
    // 41, and the link row is then written with Contact_ID 41. If the contact write fails, the
    // link is not tried.
    ok = ok && linkWrite();
    // Only a failed commit is reported here. A failed contact or link write has already been
    // reported by its own routine, and a second message would repeat it.
    if (ok && !transaction.commit()) {
        reportFailure(connection, Location + routine);
        ok = false;
    }
    if (!ok) {
        transaction.rollback();
        // The rollback removes the rows but not the keys already stored in the element. If the
        // contact insert gave 41 and the link insert failed, Contact_ID goes back to 0. Left at
        // 41, the next save would try to update a person who is not in the table.
        list[index].Contact_ID = contactBefore;
        list[index].ID = idBefore;
    }
    return ok;
}

}

// The two keys are tested separately. A person already in Contact who is new to this household has
// a Contact_ID but ID 0, so the contact is updated and the link inserted. The lambdas capture by
// reference and read the list when they run, so the link write sees the key from the contact
// write.
bool Save_CoApplicantMember(data::Connection &connection, QVector<CoApplicantInfo> &list, int index, const QString &login)
{
    return saveMember(connection, list, index,
        [&] { return list[index].Contact_ID == 0 ? AddNew_CoApplContact(connection, list, index, login)
                                                  : Update_CoApplContact(connection, list, index, login); },
        [&] { return list[index].ID == 0 ? AddNew_CoApplicant(connection, list, index)
                                          : Update_CoApplicant(connection, list, index); },
        QStringLiteral("Save_CoApplicantMember"));
}

// Follows the same two steps as the co-applicant save, with the dependant's shorter contact
// columns and a flagged link row on insert.
bool Save_DependantMember(data::Connection &connection, QVector<DependantInfo> &list, int index, const QString &login)
{
    return saveMember(connection, list, index,
        [&] { return list[index].Contact_ID == 0 ? AddNew_DepContact(connection, list, index, login)
                                                  : Update_DepContact(connection, list, index, login); },
        [&] { return list[index].ID == 0 ? AddNew_Dependant(connection, list, index)
                                          : Update_Dependant(connection, list, index); },
        QStringLiteral("Save_DependantMember"));
}

}
