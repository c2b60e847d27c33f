/*
 * Checks an applicant record, then writes its address, contact and applicant rows in that order,
 * so that Contact_ID is filled in before the applicant row stores it. The writers share one
 * working copy of the record: a zero key selects an insert, whose new key goes into that copy for
 * the steps after it, and any other key selects an update. Save_ApplicantInfo drives them inside
 * one transaction and notes the current step, from which a failure gets its reported location. The
 * caller's record is replaced only after the commit, so a failed save leaves its keys and number
 * as they were.
 */
#include "program/applicants/ApplicantSave.h"

#include "program/household/RowRules.h"

#include "common/CurrentError.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/Dialect.h"

using household::appendDate;
using household::appendStamps;

namespace applicants {

namespace {

// Inserts the address when the record holds no key for it, else updates the row with that key.
// Callers ask addressWanted first; nothing here checks that a street or city is present.
bool writeAddress(data::Connection &connection, ApplicantInfo &a, const QString &login)
{
    data::Command c(connection);
    const bool insert = a.Address_ID == 0;
    // The question marks are bound by position, so the append calls below must follow the column
    // order of the chosen statement. NOCOUNT is switched on for the insert so that the row count
    // does not come back ahead of the SELECT that returns the new key.
    c.setText(insert
        ? QStringLiteral("SET NOCOUNT ON;INSERT INTO [Address] ([Street1],[Street2],[City_ID],[Province_ID],[PostalCode],"
                         "[Country_ID],[Entered],[EnteredBy]) Values (?,?,?,?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;")
        : QStringLiteral("UPDATE [Address] SET [Street1]=?,[Street2]=?,[City_ID]=?,[Province_ID]=?,[Country_ID]=?,"
                         "[PostalCode]=?,[Maintained]=?,[MaintainedBy]=? WHERE ([ID]=?);"));
    c.appendText(QStringLiteral("Street1"), a.Street1, widths::Street);
    c.appendText(QStringLiteral("Street2"), a.Street2, widths::Street);
    c.appendInteger(QStringLiteral("City_ID"), a.City_ID);
    c.appendInteger(QStringLiteral("Province_ID"), a.Province_ID);
    // The two statements list PostalCode and Country_ID in opposite order, so these two parameters
    // swap places with them. Bound in one fixed order, one of the statements would get the postal
    // code as its country.
    if (insert) {
        c.appendText(QStringLiteral("PostalCode"), a.PostalCode, widths::PostalCode);
        c.appendInteger(QStringLiteral("Country_ID"), a.Country_ID);
    } else {
        c.appendInteger(QStringLiteral("Country_ID"), a.Country_ID);
        c.appendText(QStringLiteral("PostalCode"), a.PostalCode, widths::PostalCode);
    }
    // Fills the last two columns of either list: Entered and EnteredBy for an insert, Maintained
    // and MaintainedBy for an update.
    appendStamps(c, insert, login);
    if (insert)
        return household::executeInsert(c, &a.Address_ID);
    // The key belongs to the WHERE clause, the last placeholder of the update, so it is appended
    // after the stamps.
    c.appendInteger(QStringLiteral("ID"), a.Address_ID);
    return household::executeOne(c, QStringLiteral("address"));
}

bool writeContact(data::Connection &connection, ApplicantInfo &a, const QString &login)
{
    return household::writeContactRow(connection, a, login);
}

// Turns a time of day into the date and time value that the AppTime column takes: 15:45 becomes
// 1899-12-30 15:45, while an invalid time becomes noDate() at midnight.
QDateTime timeValue(const QTime &time)
{
    // Only the time of day counts; it is held on the platform's day zero. No time is the empty date.
    if (!time.isValid())
        return data::dialect::localDateTime(noDate(), QTime(0, 0));
    return data::dialect::localDateTime(QDate(1899, 12, 30), time);
}

// Writes the applicant row after writeContact has run, since Contact_ID is stored here. The insert
// takes 29 values: 27 fields and two stamps. The update takes 31, the same 29 followed by OpenBal
// and the key. A new column must be added to both statements and at the matching place among the
// append calls.
bool writeApplicant(data::Connection &connection, ApplicantInfo &a, const QString &login)
{
    data::Command c(connection);
    const bool insert = a.ID == 0;
    c.setText(insert
        ? QStringLiteral("SET NOCOUNT ON;INSERT INTO [Applicant] ([AppNumber],[Contact_ID],[AccpacID],[AppDate],[AppTime],"
                         "[Status],[StatusChange],[MarketRent],[OffersMade],[Notes],[Modified],[Supportive],[Accessible],"
                         "[Pets],[Parking],[Citizen],[Bank_ID],[BkBranch],[BkAccount],[BkAccOwner],[WL_Municipality],"
                         "[WL_Property],[WL_UnitType],[ClientType_ID],[WL_Priority],[WL_Floor],[WL_MoveIn],[Entered],"
                         "[EnteredBy]) Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"
                         "SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;")
        : QStringLiteral("UPDATE [Applicant] SET [AppNumber]=?,[Contact_ID]=?,[AccpacID]=?,[AppDate]=?,[AppTime]=?,"
                         "[Status]=?,[StatusChange]=?,[MarketRent]=?,[OffersMade]=?,[Notes]=?,[Modified]=?,[Supportive]=?,"
                         "[Accessible]=?,[Pets]=?,[Parking]=?,[Citizen]=?,[Bank_ID]=?,[BkBranch]=?,[BkAccount]=?,"
                         "[BkAccOwner]=?,[WL_Municipality]=?,[WL_Property]=?,[WL_UnitType]=?,[ClientType_ID]=?,"
                         "[WL_Priority]=?,[WL_Floor]=?,[WL_MoveIn]=?,[Maintained]=?,[MaintainedBy]=?, [OpenBal]=? "
                         "WHERE ([ID]=?);"));
    c.appendText(QStringLiteral("AppNumber"), a.AppNumber, widths::AppNumber);
    c.appendInteger(QStringLiteral("Contact_ID"), a.Contact_ID);
    c.appendText(QStringLiteral("AccpacID"), a.AccpacID, widths::AccpacID);
    appendDate(c, QStringLiteral("AppDate"), a.AppDate);
    c.appendDateTime(QStringLiteral("AppTime"), timeValue(a.AppTime));
    c.appendTinyInt(QStringLiteral("Status"), a.Status);
    appendDate(c, QStringLiteral("StatusChange"), a.StatusChange);
    // The record holds its flags as numbers; any value other than 0 is stored as set, so 1 and -1
    // end up the same.
    c.appendFlag(QStringLiteral("MarketRent"), a.MarketRent != 0);
    c.appendInteger(QStringLiteral("OffersMade"), a.OffersMade);
    c.appendText(QStringLiteral("Notes"), a.Notes, widths::Notes);
    c.appendFlag(QStringLiteral("Modified"), a.Modified != 0);
    c.appendFlag(QStringLiteral("Supportive"), a.Supportive != 0);
    c.appendFlag(QStringLiteral("Accessible"), a.Accessible != 0);
    c.appendFlag(QStringLiteral("Pets"), a.Pets != 0);
    c.appendFlag(QStringLiteral("Parking"), a.Parking != 0);
    c.appendFlag(QStringLiteral("Citizen"), a.Citizen != 0);
    c.appendInteger(QStringLiteral("Bank_ID"), a.Bank_ID);
    c.appendText(QStringLiteral("BkBranch"), a.BkBranch, widths::BkBranch);
    c.appendText(QStringLiteral("BkAccount"), a.BkAccount, widths::BkAccount);
    c.appendText(QStringLiteral("BkAccOwner"), a.BkAccOwner, widths::BkAccOwner);
    c.appendText(QStringLiteral("WL_Municipality"), a.WL_Municipality, widths::WaitList);
    c.appendText(QStringLiteral("WL_Property"), a.WL_Property, widths::WaitList);
    c.appendText(QStringLiteral("WL_UnitType"), a.WL_UnitType, widths::WaitList);
    c.appendInteger(QStringLiteral("ClientType_ID"), a.ClientType_ID);
    // -1 (no priority) is a stored value, so it travels signed.
    c.appendSmallInt(QStringLiteral("WL_Priority"), a.WL_Priority);
    c.appendTinyInt(QStringLiteral("WL_Floor"), a.WL_Floor);
    appendDate(c, QStringLiteral("WL_MoveIn"), a.WL_MoveIn);
    appendStamps(c, insert, login);
    if (insert)
        return household::executeInsert(c, &a.ID);
    // OpenBal is a column of the update only, placed between the stamps and the key. An insert
    // does not mention it, so a new row starts with whatever the table gives that column by
    // default.
    c.appendCurrency(QStringLiteral("OpenBal"), a.OpenBal);
    c.appendInteger(QStringLiteral("ID"), a.ID);
    return household::executeOne(c, QStringLiteral("applicant"));
}

// Takes the next number from the stored procedure through its two output parameters, which are
// read only after execute has succeeded. On failure *number keeps its old content. It has to run
// on the connection that carries the save's transaction.
bool nextApplicantNumber(data::Connection &connection, QString *number)
{
    data::Command c(connection);
    c.setProcedure(QStringLiteral("sprNextApplicantNumber"));
    c.appendOutput(QStringLiteral("Prefix"), data::DataType::VarChar);
    c.appendOutput(QStringLiteral("Number"), data::DataType::Integer);
    if (!c.execute())
        return false;
    *number = Format_AutoNumber(c.value(QStringLiteral("Prefix")).toString(), c.value(QStringLiteral("Number")).toInt());
    return true;
}

// True only for an address not stored yet: Street1 "12 Main St" with Address_ID 0 and City_ID 0 is
// incomplete, but the same text with Address_ID 7 is not. Street lines of blanks alone count as
// empty.
bool addressIncomplete(const ApplicantInfo &a)
{
    return a.Address_ID == 0 && (!a.Street1.trimmed().isEmpty() || !a.Street2.trimmed().isEmpty()) && a.City_ID <= 0;
}

// A stored address is written even when its street lines were cleared, so that the clearing
// reaches the row. A new one needs a street line and a city. A city without a street is neither
// wanted nor incomplete, so it is passed over without a question.
bool addressWanted(const ApplicantInfo &a)
{
    if (a.Address_ID != 0)
        return true;
    return (!a.Street1.trimmed().isEmpty() || !a.Street2.trimmed().isEmpty()) && a.City_ID > 0;
}

}

// The result tells whether the query worked, *automatic what it said. No row in the table means
// manual numbering and still returns true; a failed query returns false with *automatic false.
bool Check_ApplicantAutoNumber(data::Connection &connection, bool *automatic)
{
    bool ok = false;
    const data::Recordset rows = connection.query(QStringLiteral("SELECT [ANApplicant] FROM [AutoNumber];"), {}, &ok);
    *automatic = ok && !rows.isEmpty() && rows[QStringLiteral("ANApplicant")].toInt() == 1;
    return ok;
}

// A date before 1 January 1900 counts as not entered, which also shuts out 1899-12-30, the day
// timeValue uses as its carrier. Midnight is a valid time and passes.
bool applicantDateTimeComplete(const ApplicantInfo &info)
{
    return info.AppDate.isValid() && info.AppDate >= QDate(1900, 1, 1) && info.AppTime.isValid();
}

// Address and Contact give the names used for inserts; Save_ApplicantInfo replaces them when the
// row was being updated. The switch names each step and has no default, so a compiler can warn
// when a new step is left out.
QString saveLocation(SaveStep step)
{
    switch (step) {
    case SaveStep::Address: return QStringLiteral("frmApplicant.AddNew_Address");
    case SaveStep::Contact: return QStringLiteral("frmApplicant.AddNew_Contact");
    case SaveStep::NewApplicant: return QStringLiteral("frmApplicant.AddNew_Applicant");
    case SaveStep::Numbering: return QStringLiteral("frmApplicant.Get_NextApplicantNumber");
    case SaveStep::Applicant: return QStringLiteral("frmApplicant.Update_ApplicantInfo");
    case SaveStep::None:
    case SaveStep::Commit: break;
    }
    return QStringLiteral("frmApplicant.Save_ApplicantInfo");
}

SaveOutcome Save_ApplicantInfo(data::Connection &connection, ApplicantInfo &info, const QString &login)
{
    SaveOutcome outcome;
    if (!applicantDateTimeComplete(info)) {
        Dialogs::message(QStringLiteral("The application Date and/or Time has not been entered correctly.\r\n"
                                        "Please ensure that these values are entered correctly.\r\n\r\n"
                                        "The applicant information cannot be saved at this time."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         QStringLiteral("Cannot Save Applicant Information"));
        outcome.refused = true;
        return outcome;
    }
    // Asked before the transaction opens, so no database lock waits for the user's answer. Yes
    // does not stop the save: addressWanted is false for such a record, and the other two rows are
    // still written.
    if (addressIncomplete(info)) {
        outcome.checkAddress =
            Dialogs::message(QStringLiteral("A city has not been selected for the applicant's address.\r\n"
                                            "The address cannot be saved at this time.\r\n\r\n"
                                            "Do you want to check the address now?"),
                             Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Incomplete Address"))
            == Dialogs::Answer::Yes;
    }

    // Written on a copy: the record takes the keys only once everything is committed.
    ApplicantInfo a = info;
    // Noted before any write, because the inserts fill in the keys of the copy. Afterwards a.ID
    // would no longer show that the applicant was new.
    const bool newAddress = a.Address_ID == 0;
    const bool newContact = a.Contact_ID == 0;
    const bool newApplicant = a.ID == 0;
    // An error left over from earlier work must not be taken for one of this save.
    CurrentError::clear();
    SaveStep step = SaveStep::Address;
    // The person's names are what documents keep copies of.
    const bool saved = data::runWrite(connection, data::CopiesWrite::Rename, [&] {
        // The body starts from the caller's record and the first step whenever it runs. A key kept
        // from an attempt that was rolled back would turn the insert into an update of a row that
        // does not exist.
        a = info;
        step = SaveStep::Address;
        data::Transaction transaction(connection);
        // An address that is not wanted counts as success, and the save moves on to the contact.
        bool ok = !addressWanted(a) || writeAddress(connection, a, login);
        if (ok) {
            // The step is set before the call it stands for, here and below, so that after a
            // failure it names the write that was under way.
            step = SaveStep::Contact;
            ok = writeContact(connection, a, login);
        }
        if (ok && newApplicant) {
            // The number is handed out before the insert, in the same transaction, so the row
            // never stands without it and a failed save hands out nothing.
            bool automatic = false;
            step = SaveStep::Numbering;
            // With manual numbering the typed AppNumber stays. With automatic numbering it is
            // overwritten in the copy, so the caller sees the new number only after the commit.
            ok = Check_ApplicantAutoNumber(connection, &automatic) && (!automatic || nextApplicantNumber(connection, &a.AppNumber));
            if (ok) {
                step = SaveStep::NewApplicant;
                ok = writeApplicant(connection, a, login);
            }
        } else if (ok) {
            // An existing applicant keeps its number; the numbering flag is not even read.
            step = SaveStep::Applicant;
            ok = writeApplicant(connection, a, login);
        }
        if (ok) {
            // A commit can fail after three good writes. It has its own step, reported under the
            // general save routine.
            step = SaveStep::Commit;
            ok = transaction.commit();
        }
        return ok;
    });
    if (!saved) {
        QString location = saveLocation(step);
        // Only these two steps serve both inserts and updates, so the flags noted earlier decide
        // between the AddNew and Update names.
        if (step == SaveStep::Address && !newAddress)
            location = QStringLiteral("frmApplicant.Update_Address");
        else if (step == SaveStep::Contact && !newContact)
            location = QStringLiteral("frmApplicant.Update_Contact");
        household::reportFailure(connection, location);
        outcome.failed = step;
        return outcome;
    }
    // Hands the caller the new keys and number together, now that the rows behind them are
    // committed.
    info = a;
    outcome.saved = true;
    outcome.inserted = newApplicant;
    return outcome;
}

}
