#pragma once

#include <QString>

// The procedure that lists whose incomes the applicant and tenant screens add up: the
// co-applicants up to their move-out day, asked with the workstation's day ("TODAY"), no
// dependants. Both screens show the same totals.
inline QString householdMembersCounted()
{
    return QStringLiteral("sprCoApplicants");
}
