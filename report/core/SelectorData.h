#pragma once

#include "finder/own-data/FinderKinds.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// What the report selector reads from the company database: the rows of its criteria lists
// and its one-record look-ups. Every value is bound; each routine reports its own failure
// under the location it is given and answers nothing then.
namespace modReport {

// "January" to "December": the month columns of the accepted rents and the month lists.
const QStringList &Month_Names();

struct ListRow
{
    QString text;
    qint32 id = 0;
};

// Rows for the criteria lists, in the lists' order.
std::optional<QList<ListRow>> Property_Rows(const QString &location);
// Batches of one type dated from the first day to the last, both whole days.
std::optional<QList<ListRow>> Batch_Rows(const QString &batchType, const QDate &from, const QDate &to,
                                         const QString &location);
// Units with a number that is not blank, by their order in the property.
std::optional<QList<ListRow>> Unit_Rows(qint32 propertyId, bool *hasUnits, const QString &location);
// Accepted months, newest first: "<year> - <Month>" with year x 100 + month.
std::optional<QList<ListRow>> RentMonth_Rows(const QString &location);
// The fiscal years, newest first.
std::optional<QList<ListRow>> RentYear_Rows(const QString &location);
// Payment types by ID: codes, or names when the company shows names.
std::optional<QList<ListRow>> PaymentType_Rows(bool showNames, const QString &location);
// The active unit optional fields in their order (names trimmed); *anyRows tells whether any
// field exists, active or not.
std::optional<QList<ListRow>> UnitOptionalField_Rows(bool *anyRows, const QString &location);

// One person or document found by a look-up.
struct Found
{
    qint32 id = 0;
    QString number;
    QString description;
};

// " <first> <last>" as the selector shows a person: a Null part is left out with its blank.
QString Person_Description(const QVariant &firstName, const QVariant &lastName);

// The tenant and applicant look-ups; an empty answer means no such row.
std::optional<Found> Tenant_ByID(qint32 tenantId, bool *failed);
std::optional<Found> Tenant_ByNumber(const QString &number, bool *failed);
std::optional<Found> Applicant_ByID(qint32 applicantId, bool *failed);
std::optional<Found> Applicant_ByNumber(const QString &number, bool *failed);

// The document kinds of the receipt and invoice frames, by report kind.
struct DocumentKind
{
    MSFindWhat finder;
    const char *procedure;   // look-up by ID
    const char *parameter;
    const char *table;       // look-up of a typed number
    const char *numberColumn;
    const char *location;
};
const DocumentKind *Document_Kind(int reportKind);
// " <date>,    <amount>" for a found document.
std::optional<Found> Document_ByID(const DocumentKind &kind, qint32 documentId, bool *failed);
// A typed number, within the tenant's documents when a tenant is given (above 0).
std::optional<Found> Document_ByNumber(const DocumentKind &kind, const QString &number, qint32 tenantId,
                                       bool *failed);

// The own-data finder as the selector asks it: the chosen ID (above 0), -1 when nothing was
// chosen, and the chosen tenant's number. Tests answer in its place.
struct FinderAnswer
{
    qint32 id = -1;
    QString number;
};
using SelectorFinder = std::function<FinderAnswer(MSFindWhat kind, qint32 tenantId)>;
SelectorFinder &Selector_Finder();

}
