#pragma once

#include "program/applicants/ApplicantRecord.h"

#include <QVector>

#include <limits>

namespace data { class Connection; }

// The reads of the applicant screen. Each gives false when the database refused; the
// errors then wait on the connection for the caller's messenger.
namespace applicants {

struct TreeRow
{
    qint32 id = 0;
    qint32 status = 0;
    QString appNumber;
    QString lastName;
    QString firstName;
};

// "AppNumber (LastName, FirstName)"; a null column adds nothing.
QString treeCaption(const TreeRow &row);

// All applicants, or only the active ones (cancelled, rejected and inactive ones left out), in
// the tree's order (applicant number, then ID): at most `count` nodes after the given one (none
// for the first), so a company with a hundred thousand applicants opens its tree without
// reading them all. The default count reads every node after.
bool readApplicantTree(data::Connection &connection, bool all, QVector<TreeRow> *rows,
                       const TreeRow *after = nullptr, qint32 count = std::numeric_limits<qint32>::max());

enum class LoadResult { Loaded, NotFound, Failed };

// One applicant into *info by the load's null rules, over a cleared record: Null dates
// received and status change give the empty date, a Null priority or OW type -1, a Null
// move-in today, flags 1 or 0; any other Null leaves the cleared value. NotFound leaves
// *info untouched: the screen then shows "Applicant Not Found".
LoadResult readApplicant(data::Connection &connection, qint32 id, ApplicantInfo *info);

// Shows the "Applicant Not Found" box.
void showApplicantNotFound();

struct OfferRow
{
    qint32 id = 0;
    qint32 unitId = 0;
    qint32 status = 0;              // 0 Offered, 1 Accepted, 2 Declined, 3 Expired, 4 Refused
};

// The applicant's offers in the order they were made; the screen's "Inactive" and
// deletion rules ask whether there are any.
bool readOffers(data::Connection &connection, qint32 applicantId, QVector<OfferRow> *offers);

// Whether "Delete Applicant" may be offered for a status: not for Rented or Arrears.
bool deleteAllowedForStatus(qint32 status);

// The Contact Finder's copy: the person's own and address columns of Contact ID contactId
// go into *info; the applicant's fields, salutation, marital status and the benefit fields
// stay. A Null column leaves its field, except DOB, which becomes the empty date.
// *found false (and *info untouched) when there is no such person.
bool copyContact(data::Connection &connection, qint32 contactId, ApplicantInfo *info, bool *found);

// Whether a person is tied to an applicant other than exceptApplicantId, or to a
// household: the Contact Finder then asks before taking the person over.
bool contactLinkedElsewhere(data::Connection &connection, qint32 contactId, qint32 exceptApplicantId, bool *linked);

// The Contact Finder's question for such a person, through the dialog service: true when
// the person is not linked elsewhere or the user answers Yes. A failed read is reported
// under "frmApplicant.qvbContact_Click" and gives false.
bool confirmContactTakeover(data::Connection &connection, qint32 contactId, qint32 applicantId);

}
