#include "program/export/RowsByKey.h"

#include "common/Messengers.h"
#include "platform/data/Connection.h"
#include "platform/data/IdList.h"
#include "program/export/LedgerBatches.h"

#include <algorithm>

namespace ledgerexport {

namespace {

// Keys bound by one statement: well inside every backend's limit on parameters.
constexpr int KeysPerStatement = 400;

}

bool RowsByKey::read(data::Connection &connection, const QString &view, const QString &keyColumn,
                     const QString &orderColumn, QList<qint32> keys)
{
    m_shape.reset();
    m_rows.clear();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::shared_ptr<const data::RecordShape> shape;
    QHash<qint32, QList<QList<QVariant>>> grouped;
    for (qsizetype from = 0; from < keys.size(); from += KeysPerStatement) {
        const QList<qint32> block = keys.mid(from, KeysPerStatement);
        const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE [%2] IN %3 ORDER BY [%2], [%4];")
                                .arg(view, keyColumn, data::placeholderList(int(block.size())), orderColumn);
        data::Recordset rows;
        if (!connection.execute(sql, data::idValues(block), &rows))
            return false;
        if (!shape)
            shape = std::make_shared<const data::RecordShape>(rows.fieldNames(), QList<QMetaType>());
        const int key = rows.indexOf(keyColumn);
        for (int r = 0; r < rows.recordCount(); ++r) {
            const QList<QVariant> &values = rows.rowValues(r);
            grouped[qint32(values.at(key).toLongLong())].append(values);
        }
    }
    m_shape = std::move(shape);
    m_rows = std::move(grouped);
    return true;
}

data::Recordset RowsByKey::rowsOf(qint32 key) const
{
    return data::Recordset(m_shape, m_rows.value(key));
}

void RowsByKey::readForReadyRows(const ExportContext &context, ExportList &list, const QString &procedure,
                                 const QString &listColumn, const QString &view, const QString &keyColumn,
                                 const QString &orderColumn)
{
    QList<qint32> keys;
    for (int r = 0; r < list.count(); ++r) {
        const qint32 key = list.value(r, listColumn).toInt();
        if (list.status(r) == RowStatus::Ready && key > 0)
            keys.append(key);
    }
    if (read(*context.connection, view, keyColumn, orderColumn, keys))
        return;
    ErrorADO(*context.connection, procedure);
    for (int r = 0; r < list.count(); ++r) {
        if (list.status(r) == RowStatus::Ready)
            list.setStatus(r, RowStatus::Failed);
    }
}

}

namespace ledgerexport {

namespace {

// Rows read again in one block: a few statements, and the block is written soon after.
constexpr int RowsPerBlock = 200;

// The payments of a block, locked in the order of their keys until the reading transaction ends.
bool lockRows(data::Connection &connection, const QList<qint32> &ids)
{
    for (qsizetype from = 0; from < ids.size(); from += KeysPerStatement) {
        const QList<qint32> block = ids.mid(from, KeysPerStatement);
        bool ok = false;
        connection.query(QStringLiteral("SELECT [ID] FROM [Payments] WHERE [ID] IN %1 ORDER BY [ID] {FOR UPDATE};")
                             .arg(data::placeholderList(int(block.size()))),
                         data::idValues(block), &ok);
        if (!ok)
            return false;
    }
    return true;
}

// The table or view a family's documents are read again from, with the list's column names: the
// document's own columns, not the tenancy's, so a block is read by its keys alone.
QString currentSource(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Rents: return QStringLiteral("Rents");
    case ExportKind::Charges: return QStringLiteral("Charges");
    case ExportKind::CreditNotes: return QStringLiteral("CreditNotes");
    case ExportKind::Prepayments: return QStringLiteral("Prepayments");
    case ExportKind::Payments: return QStringLiteral("ExportPaymentDocuments");
    }
    return QString();
}

}

CurrentDocuments::CurrentDocuments(const ExportContext &context, ExportList &list, const QString &procedure)
    : m_context(context), m_list(list), m_procedure(procedure)
{
}

bool CurrentDocuments::readBlock(int from)
{
    m_read.clear();
    QList<qint32> ids;
    for (int r = from; r < m_list.count() && ids.size() < RowsPerBlock; ++r) {
        if (m_list.status(r) != RowStatus::Ready)
            continue;
        m_read.insert(r);
        ids.append(m_list.documentId(r));
    }
    data::Connection &connection = *m_context.connection;
    const bool payments = m_list.kind() == ExportKind::Payments;
    if (!payments) {
        if (m_documents.read(connection, currentSource(m_list.kind()), QStringLiteral("ID"), QStringLiteral("ID"), ids))
            return true;
        m_read.clear();
        return false;
    }
    // A payment and its split are read as they stood at one moment: a re-division saved
    // between the two reads would send the old amount with the new split. The rows are held
    // while they are read (a server's row locks; SQLite's transaction reads one state).
    bool read = false;
    {
        data::Transaction moment(connection);
        read = moment.isActive() && lockRows(connection, ids)
               && m_documents.read(connection, currentSource(m_list.kind()), QStringLiteral("ID"), QStringLiteral("ID"), ids)
               && m_allocations.read(connection, QStringLiteral("ExportAllocations"), QStringLiteral("Payments_ID"),
                                     QStringLiteral("ID"), ids)
               && moment.commit();
    }
    if (read)
        return true;
    m_read.clear();
    return false;
}

// One report for the run, and none of the rows still to go is written without its document.
void CurrentDocuments::readFailed()
{
    if (!m_failed)
        ErrorADO(*m_context.connection, m_procedure);
    m_failed = true;
    for (int r = 0; r < m_list.count(); ++r) {
        if (m_list.status(r) == RowStatus::Ready)
            m_list.setStatus(r, RowStatus::Failed);
    }
}

bool CurrentDocuments::start()
{
    m_readInHold = 0;
    if (!m_list.anyReady() || readBlock(0))
        return true;
    readFailed();
    return false;
}

CurrentDocuments::State CurrentDocuments::refresh(int row, qint64 hold)
{
    const bool read = m_read.contains(row) && m_readInHold == hold;
    if (!read)
        m_readInHold = hold;
    if (m_failed || (!read && !readBlock(row))) {
        readFailed();
        m_list.setStatus(row, RowStatus::Failed);
        return State::Failed;
    }
    data::Recordset &listed = m_list.records();
    m_list.moveTo(row);
    data::Recordset now = m_documents.rowsOf(m_list.documentId(row));
    if (now.isEmpty()) {
        m_list.markDeleted(row);
        return State::Gone;
    }
    now.moveFirst();
    const qint32 batchId = now.field(QStringLiteral("APBatch_ID")).toInt();
    if (batchId != 0) {
        m_list.markExportedElsewhere(row, batchId, *m_context.connection);
        return State::Stamped;
    }
    for (const QString &name : now.fieldNames()) {
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 && listed.hasField(name))
            listed.setValue(name, now.field(name).value());
    }
    return State::Current;
}

}
