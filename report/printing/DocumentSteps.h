#pragma once

#include "platform/data/Recordset.h"
#include "report/core/Pipeline.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The steps the single documents (receipts, invoices, credit notes) share: their one-ID
// source, the empty and the missing-amount stops, and the output followed by the Printed mark.
namespace modPrint {

using DocumentRow = QList<QPair<QString, QVariant>>;

// Runs the document's source procedure with its one ID parameter; a failure is reported.
bool Document_Source(const QString &procedure, const QString &parameter, qint32 id, data::Recordset *rows,
                     const QString &location);

// An empty source: the no-data box; true when the document stops there (nothing is output
// or marked).
bool Document_Empty(modReport::DataPipe &pipe, bool empty);

// A Null amount is a data error: reported, true when the document stops there.
bool Document_MissingAmount(const data::Field &amount, const QString &column, const QString &location);

// Outputs the document (export before preview, else print) and, when it went out, sets the
// document's Printed flag through its mark-printed procedure. A preview goes out as soon as
// its window opens; a failed print or export marks nothing. markProcedure empty: marks nothing.
bool Document_Output(modReport::DataPipe &pipe, bool preview, bool exportIt, const QString &title,
                     const QString &caption, const QString &markProcedure, const QString &markParameter, qint32 id,
                     const QString &location);

// Runs a mark-printed procedure for one document; the update must find the document.
bool Mark_Printed(const QString &procedure, const QString &parameter, qint32 id, const QString &location);

// A column as text unchanged; Null leaves the field empty.
QVariant Plain_Text(const data::Field &field);

// "First Last" and "Property - Unit", a Null part as empty text.
QString Person_Name(const data::Field &first, const data::Field &last);
QString Unit_Text(const data::Field &name, const data::Field &unit);

// The five address fields of a document from one of two column sets, never mixed.
void Address_Fields(const data::Recordset &rows, bool first, const char *const firstSet[5],
                    const char *const secondSet[5], DocumentRow *values);

}
