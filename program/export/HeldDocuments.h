#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <memory>

namespace accounting { class xapiSession; class xapiView; }

namespace ledgerexport {

struct LedgerEntry;

// One line of a receipt applied to a document: the document's ledger number and the amount.
using Application = QPair<QString, Currency>;

// One document as the export sends it: what identifies it in the ledger, and the values the
// ledger's copy must hold for the two to agree.
struct LedgerDocument
{
    bool invoice = true;    // an invoice entry; else a receipt entry
    int type = 0;           // the invoice's document type or the receipt's transaction type
    QString customer;       // empty for a receipt tied to no customer
    QString payor;          // a receipt tied to no customer: how its payer text starts
    QString description;    // an invoice: how its description starts, which tells rents from charges
    QString number;         // the document or receipt number; an applied entry: the payment's number
    QString spent;          // an applied entry: the document it spent
    QDate date;
    Currency amount;        // an invoice's lines, a receipt's amount, an applied entry's lines
    bool split = false;     // the receipt's applied lines are part of what must agree
    QVector<Application> applied;

    bool appliedEntry() const { return !invoice && type == 4; }
};

// The ledger's copy of a document: where it is and what it holds.
struct LedgerCopy
{
    qint32 batch = 0;
    QDate date;
    Currency amount;
    QString spent;
    QVector<Application> applied;
    QString made;           // a prepayment: the document number its entry made
};

// The copy the ledger holds of a document written as it stands.
LedgerCopy copyOf(const LedgerDocument &document);
// Whether the ledger's copy holds what the company holds now.
bool sameValues(const LedgerDocument &document, const LedgerCopy &copy);
// The values of each side as the row's box names them: amount, date when they differ, and the
// split of a receipt's applied lines when it is compared.
QString ledgerValues(const LedgerDocument &document, const LedgerCopy &copy);
QString companyValues(const LedgerDocument &document, const LedgerCopy &copy);

// Finds the ledger's copies of a document by what identifies it (kind, number, customer or
// payer), never by its amount, so that a stop between the ledger's commit and the stamp leaves
// a document that is stamped, not written twice, and a document changed meanwhile is noticed.
// Each look-up reads the entries of one customer and number through the ledger's own index.
class HeldDocuments
{
public:
    explicit HeldDocuments(accounting::xapiSession *session);
    ~HeldDocuments();
    HeldDocuments(const HeldDocuments &) = delete;
    HeldDocuments &operator=(const HeldDocuments &) = delete;

    // False when the ledger could not be read (its messages stay in the session's list).
    bool find(const LedgerDocument &document, QVector<LedgerCopy> &copies);
    // The batch of an entry the ledger keeps under the document's number for its customer,
    // whatever document it carries: the one its duplicate rule meets. 0 when there is none.
    bool holderOf(const LedgerDocument &document, qint32 &batch);
    // The entries of one batch as their headers tell them.
    bool entriesOf(qint32 batch, bool invoices, QVector<LedgerEntry> &entries);

private:
    bool open(bool invoices);
    bool readLines(const QVariantList &entryKeys, const LedgerDocument &document, LedgerCopy &copy);
    LedgerEntry entry() const;

    accounting::xapiSession *m_session;
    std::unique_ptr<accounting::xapiView> m_header, m_lines;
    bool m_invoices = true;
};

}
