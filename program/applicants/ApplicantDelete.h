#pragma once

#include "program/applicants/ApplicantRecord.h"

#include <QString>

namespace data { class Connection; }

// Deleting the applicant shown, after the main window's own confirmation.
//
// For the screen: pass permitted = Command_Allowed("mnuApplicantSub5", g_intUserLevel).
// Every box is shown here through the dialog service. Deleted and SetCancelled leave the
// database changed: the screen then clears itself and reloads the tree; any other outcome
// changed nothing and the screen keeps the applicant.
namespace applicants {

enum class DeleteOutcome {
    NothingLoaded,      // no stored applicant: refused with the general error box
    NotPermitted,       // the user level may not delete applicants
    OpenOffer,          // "Unable to Delete Applicant"
    KeptFormerTenant,   // "Cannot Delete Applicant" answered No
    SetCancelled,       // answered Yes: status Cancelled, nothing deleted, no log row
    Deleted,
    Failed              // reported in the general error box; everything rolled back
};

// The applicant's offers are read afresh. An open offer refuses; a former tenant is offered
// the status Cancelled instead (only the status, its date and the stamps are written).
// Otherwise, in one transaction: units of accepted offers go from Offered back to Vacant,
// the applicant's offers, opening documents, household links, references, emergency
// contacts and incomes go, the applicant row goes, the person and address rows go unless
// something else still refers to them, and one row is logged in DeletedApplicants.
DeleteOutcome Delete_ApplicantInfo(data::Connection &connection, const ApplicantInfo &info, const QString &login,
                                   bool permitted);

}
