#pragma once

#include "program/applicants/ApplicantRecord.h"

#include <QString>

namespace data { class Connection; }

// Saving the applicant's own rows, for the screen's Save.
//
// For the screen: the save asks its questions itself through the dialog service, so a test
// answers them with ScriptedDialogs. It shows "Cannot Save Applicant Information" when the
// date or time received is missing (Refused: nothing written; the screen then marks the
// fields red and focuses them) and asks "Incomplete Address" when street lines are typed
// without a city (the save goes on without the address row; checkAddress tells the screen
// to show the General page and focus the city list). A failed write is reported in the
// general error box under its routine ("frmApplicant.AddNew_Contact", ...), everything is
// rolled back and the record keeps its keys: the screen keeps its state and cancels the
// close or navigation that asked for the save.
namespace applicants {

// Whether applicant numbers are automatic (the numbering flag is exactly 1).
bool Check_ApplicantAutoNumber(data::Connection &connection, bool *automatic);

// The date received must be a date and the time received given.
bool applicantDateTimeComplete(const ApplicantInfo &info);

enum class SaveStep { None, Address, Contact, NewApplicant, Numbering, Applicant, Commit };

struct SaveOutcome
{
    bool saved = false;             // the three rows are written and committed
    bool refused = false;           // "Cannot Save Applicant Information": nothing written
    bool checkAddress = false;      // "Incomplete Address" answered Yes
    bool inserted = false;          // the applicant row was new: the screen becomes an existing applicant
    SaveStep failed = SaveStep::None;
};

// Address, Contact and Applicant in one transaction: each inserted while the record holds
// no key for it, else updated (an update must change exactly one row). A new applicant is
// numbered in the same transaction when numbering is automatic. On success the record
// takes the new keys and number.
SaveOutcome Save_ApplicantInfo(data::Connection &connection, ApplicantInfo &info, const QString &login);

// The routine a failed step is reported under.
QString saveLocation(SaveStep step);

}
