#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <memory>

namespace accounting { class xapiSession; class xapiView; }

namespace ledgerexport {

// One document as the ledger keeps it: what tells it apart from another with the same number.
struct LedgerDocument
{
    bool invoice = true;    // an invoice entry; else a receipt entry
    int type = 0;           // the invoice's document type or the receipt's transaction type
    QString customer;       // empty for a receipt tied to no customer
    QString number;         // the document or cheque number; for an applied document the one it spent
    QString description;    // an applied document only: its entry description, the payment's number
    QDate date;
    Currency amount;        // an invoice's lines, a receipt's amount, an applied document's lines
};

// Finds a document the ledger holds already, as a stop between the ledger's commit and the
// stamp leaves it, so that it is stamped and never written twice. Each look-up reads the
// entries of one customer and number through the ledger's own index.
class HeldDocuments
{
public:
    explicit HeldDocuments(accounting::xapiSession *session);
    ~HeldDocuments();
    HeldDocuments(const HeldDocuments &) = delete;
    HeldDocuments &operator=(const HeldDocuments &) = delete;

    // False when the ledger could not be read (its messages stay in the session's list).
    // `made` gets the number of the document the entry made, for a prepayment.
    bool find(const LedgerDocument &document, bool &found, QString *made = nullptr);

private:
    bool open(bool invoices);
    bool linesTotal(const QVariantList &entryKeys, const QString &amountField, Currency &total, QString *first);

    accounting::xapiSession *m_session;
    std::unique_ptr<accounting::xapiView> m_header, m_lines;
    bool m_invoices = true;
};

}
