/*
 * Gives the applicant record its empty date, taken from the data layer's dialect, and its display
 * caption.
 */
#include "program/applicants/ApplicantRecord.h"

#include "platform/data/Dialect.h"

namespace applicants {

QDate noDate()
{
    return data::dialect::emptyDate();
}

QString applicantCaption(const ApplicantInfo &info)
{
    return info.LastName + QStringLiteral(", ") + info.FirstName + QLatin1Char(' ') + info.MiddleName;
}

}
