#pragma once

// What the ledger's batch, document and posting code share.
#include "platform/accounting/LedgerStore.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace accounting::ledger {

enum BatchStatus : int { StatusOpen = 1, StatusPosted = 3, StatusReady = 7 };
enum DocumentType : int { DocInvoice = 1, DocCreditNote = 3, DocPrepayment = 4, DocUnappliedCash = 5 };
enum ReceiptType : int { ReceiptNewMoney = 1, ReceiptPrepayment = 3, ReceiptApply = 4, ReceiptMisc = 5 };

struct BatchKind
{
    QString table;
    QString status;
    QString date;
    QStringList counters;
    QString where;      // the batch's key condition, one placeholder for its number
    QString readRow;    // status, last entry and printed mark of a batch by its number
    // Statements of the batch's entries (their view given when the kind is made).
    QString lastEntry{};    // highest entry number: batch (and payment type of receipts)
    QString entryTaken{};   // the same keys and an entry number
    QString setCounters{};  // every counter to one value, then the batch's number
};

const BatchKind &batchKind(bool invoices);

// Status, last entry and printed mark of a stored batch.
bool batchRow(LedgerStore &store, bool invoices, qint64 batch, bool &found, int &status, qint64 &last,
              bool &printed, QString &error);

}
