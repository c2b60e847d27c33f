#pragma once

#include <QDate>
#include <QString>

// The reports of the batches written into Accounting, and of the documents still to be
// written, built as the tenant reports are.
namespace modPrint {

// One exported batch (oneBatch not 0: its ID) or the batches exported from `from` to `to`.
void Print_ExportCharge(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from, const QDate &to,
                        bool preview, bool exportIt);
void Print_ExportRent(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from, const QDate &to,
                      bool preview, bool exportIt);
void Print_ExportCreditNote(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from, const QDate &to,
                            bool preview, bool exportIt);
void Print_PostPaymentReceipt(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from,
                              const QDate &to, bool preview, bool exportIt);
void ExportPrepayment(const QString &path, qint16 oneBatch, qint32 batchId, const QDate &from, const QDate &to,
                      bool preview, bool exportIt);

// The documents that wait for the next export into Accounting: kinds 43-47 (rents, charges,
// credit notes, payments, prepayments).
void Print_ToBeExported(const QString &path, int kind, bool preview, bool exportIt);

}
