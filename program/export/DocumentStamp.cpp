#include "program/export/DocumentStamp.h"

#include "common/Messengers.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Errors.h"

namespace ledgerexport {

bool stampExported(const ExportContext &context, ExportList &list, int row, BatchState &batch, const QString &table,
                   const std::optional<QString> &documentNumber, const QString &shownNumber,
                   const QString &procedure)
{
    data::Connection &connection = *context.connection;
    data::Command command(connection);
    QString sql = QStringLiteral("UPDATE [%1] SET [APBatch_ID] = ?").arg(table);
    command.appendInteger(QStringLiteral("APBatch_ID"), batch.batchId);
    if (documentNumber) {
        sql += QStringLiteral(", [APDocNum] = ?");
        command.appendText(QStringLiteral("APDocNum"), documentNumber->trimmed(), 30);
    }
    command.setText(sql + QStringLiteral(" WHERE [ID] = ? AND [APBatch_ID] = 0;"));
    command.appendInteger(QStringLiteral("ID"), list.documentId(row));
    // One statement on one row by its key: it is its own transaction.
    int changed = 0;
    const bool done = command.execute(nullptr, &changed);
    if (done && changed == 1) {
        list.markExported(row, batch.batchId);
        batch.written = true;
        return true;
    }
    if (done)
        ErrorMessenger(data::GenericFailure, QStringLiteral("%1 is marked exported already.").arg(shownNumber), procedure);
    else
        ErrorADO(connection, procedure);
    return false;
}

bool writeWhole(accounting::xapiSession &session, const std::function<bool()> &calls, QString &why)
{
    accounting::WriteTransaction document(session.store());
    const bool written = document.begun() && calls() && document.commit();
    why = document.error();
    return written;
}

}
