#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace accounting { class xapiSession; }
namespace data { class Connection; }

// The outstanding accounting documents of the customer an applicant is mapped to, and the
// applicant's marks on them (table OpeningInvoices): which move over, and which as rents,
// when the applicant becomes a tenant.
namespace applicants {

struct OpeningDocument
{
    QString number;             // trimmed; the key of the row
    bool invoice = false;       // shown as "Invoice"
    QDate date;
    QDate due;
    Currency pending;
    Currency original;
    bool transfer = false;
    bool rent = false;
    bool stored = false;        // an OpeningInvoices row exists for it
};

enum class FetchOutcome {
    Listed,         // at least one document is listed
    NoBatch,        // no receipt batch the documents could be applied from
    NoDocuments,    // none outstanding on or before the date received
    Failed          // the ledger or the database refused; the error lists hold why
};

struct FetchResult
{
    FetchOutcome outcome = FetchOutcome::Failed;
    QVector<OpeningDocument> documents;     // dated on or before the date received, or stored
    QStringList stale;                      // stored rows whose document is no longer outstanding
    bool ledgerFailed = false;              // true: the session's list holds the error, else the connection's
};

// Reads the customer's outstanding documents through the receipt views, dated on or before
// dateReceived or stored for the applicant, with the marks stored for the applicant. The
// customer number is put as a value, never read as filter text.
FetchResult fetchOpeningDocuments(accounting::xapiSession &session, data::Connection &connection,
                                  qint32 applicantId, const QString &customer, const QDate &dateReceived);

// The applicant's stored rows in the order the database returns them.
bool readStoredOpeningDocuments(data::Connection &connection, qint32 applicantId, QVector<OpeningDocument> *documents);

// Writes the marks of the listed documents in one transaction: a document without a row gets
// one (marked or not), a stored row takes the marks when Transfer is set and goes when not.
bool saveOpeningMarks(data::Connection &connection, qint32 applicantId, const QVector<OpeningDocument> &documents);

// Removes the applicant's rows of these documents, in one transaction.
bool removeOpeningDocuments(data::Connection &connection, qint32 applicantId, const QStringList &numbers);

// The mark rule: marking Rent marks Transfer too; unmarking Transfer unmarks Rent.
void toggleOpeningMark(OpeningDocument &document, int column);

}
