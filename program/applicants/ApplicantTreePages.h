#pragma once

#include "program/applicants/ApplicantStore.h"

#include <QVector>

namespace data { class Connection; }

namespace applicants {

// One page of the applicant tree, in the tree's order (applicant number, then ID), starting
// after the given row (none for the first page): a company with a hundred thousand applicants
// opens its tree without reading them all. The active applicants are those the tree's
// procedure lists when Show All is off.
bool readApplicantTreePage(data::Connection &connection, bool all, const TreeRow *after, int rows,
                           QVector<TreeRow> *page);

}
