#pragma once

#include "platform/data/Recordset.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace data { class Connection; }

namespace ledgerexport {

class ExportList;
struct ExportContext;

// The rows of one view for many keys, read in a few statements instead of one per key and
// handed out per key. Each statement binds a few hundred keys.
class RowsByKey
{
public:
    // Reads the rows of `view` whose `keyColumn` is one of `keys` (repeats are read once), each
    // key's rows in the order of `orderColumn`. The names are the caller's fixed names, never
    // input. False on a database failure, left in the connection's errors; nothing is kept then.
    bool read(data::Connection &connection, const QString &view, const QString &keyColumn,
              const QString &orderColumn, QList<qint32> keys);
    // The rows of `key` with the view's columns; an empty set for a key without rows.
    data::Recordset rowsOf(qint32 key) const;
    // The rows for every row of `list` about to be exported, keyed by the list's `listColumn` (a
    // key of 0 or less has none). A failure is reported once under `procedure`, and every ready
    // row becomes unable to export: none is written without its rows.
    void readForReadyRows(const ExportContext &context, ExportList &list, const QString &procedure,
                          const QString &listColumn, const QString &view, const QString &keyColumn,
                          const QString &orderColumn);

private:
    std::shared_ptr<const data::RecordShape> m_shape;   // the view's columns, shared by every key's set
    QHash<qint32, QList<QList<QVariant>>> m_rows;
};

}

namespace ledgerexport {

// The listed documents read again just before they are written, a block of ready rows at a
// time: a document changed since the list was loaded goes out as it now stands, one deleted
// since is not written. For payments their allocations are read with them. A block serves the
// hold of the ledger it was read in only: the next hold reads it again.
class CurrentDocuments
{
public:
    CurrentDocuments(const ExportContext &context, ExportList &list, const QString &procedure);

    enum class State {
        Current,    // the row's record now holds the document as it stands
        Gone,       // deleted since the list was loaded: the row failed, its number kept for the run's message
        Stamped,    // exported by someone else meanwhile: the row marked with that batch
        Failed,     // the read failed (reported once): the row failed
    };
    // Reads the first block, before a batch is chosen; false when the read failed, which fails
    // every ready row (reported once).
    bool start();
    // Brings row `row` (the list standing on it) up to date with its document, as read in the
    // ledger's hold numbered `hold`.
    State refresh(int row, qint64 hold);
    // The allocations of a payment, as read with it.
    data::Recordset allocations(qint32 paymentId) const { return m_allocations.rowsOf(paymentId); }

private:
    bool readBlock(int from);
    void readFailed();

    const ExportContext &m_context;
    ExportList &m_list;
    QString m_procedure;
    RowsByKey m_documents, m_allocations;
    QSet<int> m_read;       // rows whose documents the current block holds
    qint64 m_readInHold = 0;    // the hold of the ledger it was read in; 0 for none
    bool m_failed = false;
};

}
