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
