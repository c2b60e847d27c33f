#include "program/export/DocumentStamp.h"

#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Errors.h"

namespace ledgerexport {

namespace {

// A group is committed after this many documents or this long a hold, whichever comes first:
// few commits for a long export, and other users of the ledger wait no longer than a moment.
constexpr int GroupDocuments = 1000;
constexpr qint64 GroupMillis = 250;

// The number column of a family's table: the stamp finds the document as it went out by it.
QString numberColumn(const QString &table)
{
    if (table == QLatin1String("Rents"))
        return QStringLiteral("RentNum");
    if (table == QLatin1String("Charges"))
        return QStringLiteral("ChargeNum");
    if (table == QLatin1String("CreditNotes"))
        return QStringLiteral("CreditNumber");
    if (table == QLatin1String("Prepayments"))
        return QStringLiteral("PrePayNumber");
    return QStringLiteral("PaymentNum");
}

// The stamp's one statement; `changed` tells whether it found the document still unmarked and
// as it went out.
bool writeStamp(const ExportContext &context, const ExportList &list, int row, qint32 batchId, const QString &table,
                const std::optional<QString> &documentNumber, const QString &number, Currency amount, int &changed)
{
    data::Command command(*context.connection);
    QString sql = QStringLiteral("UPDATE [%1] SET [APBatch_ID] = ?").arg(table);
    command.appendInteger(QStringLiteral("APBatch_ID"), batchId);
    if (documentNumber) {
        sql += QStringLiteral(", [APDocNum] = ?");
        command.appendText(QStringLiteral("APDocNum"), documentNumber->trimmed(), 30);
    }
    command.setText(sql + QStringLiteral(" WHERE [ID] = ? AND [APBatch_ID] = 0 AND [Amount] = ? AND [%1] = ?;")
                              .arg(numberColumn(table)));
    command.appendInteger(QStringLiteral("ID"), list.documentId(row));
    command.appendCurrency(QStringLiteral("Amount"), amount);
    command.appendText(QStringLiteral("Number"), number, 50);
    changed = 0;
    return command.execute(nullptr, &changed);
}

// After a stamp was written: the row marked, or why not reported.
bool settleStamp(ExportList &list, int row, BatchState &batch, int changed, const QString &shownNumber,
                 const QString &procedure)
{
    if (changed == 1) {
        list.markExported(row, batch.batchId);
        batch.written = true;
        return true;
    }
    ErrorMessenger(data::GenericFailure,
                   QStringLiteral("%1 was changed or marked exported by someone else while it was exported; it is not "
                                  "marked exported here.").arg(shownNumber),
                   procedure);
    return false;
}

// One stamp written on its own and settled; false (reported) when the document was not marked.
bool stampExported(const ExportContext &context, ExportList &list, int row, BatchState &batch, const QString &table,
                   const std::optional<QString> &documentNumber, const QString &shownNumber, Currency amount,
                   const QString &procedure)
{
    // One statement on one row by its key: it is its own transaction.
    int changed = 0;
    if (!writeStamp(context, list, row, batch.batchId, table, documentNumber, shownNumber, amount, changed)) {
        ErrorADO(*context.connection, procedure);
        return false;
    }
    return settleStamp(list, row, batch, changed, shownNumber, procedure);
}

}

DocumentGroup::DocumentGroup(const ExportContext &context, ExportList &list, const QString &procedure)
    : m_context(context), m_list(list), m_procedure(procedure), m_lazy(*context.connection),
      m_release([this] { finish(); })
{
    if (context.session)
        m_durable.emplace(context.session->store());
}

DocumentGroup::~DocumentGroup()
{
    finish();
}

DocumentGroup::Written DocumentGroup::write(const std::function<bool(bool &held)> &find,
                                            const std::function<bool()> &calls, QString &why)
{
    why.clear();
    if (m_documents >= GroupDocuments || (m_hold && m_held.elapsed() >= GroupMillis))
        finish();
    if (!m_hold) {
        m_hold.emplace(m_context.session->store());
        if (!m_hold->begun()) {
            why = m_hold->error();
            m_hold.reset();
            return Written::Not;
        }
        m_held.start();
    }
    bool held = false;
    if (!find(held))
        return Written::Not;
    if (held)
        return Written::Before;
    ++m_documents;
    m_writing = true;
    bool written = false;
    {
        accounting::WriteTransaction document(m_context.session->store());
        written = document.begun() && calls() && document.commit();
        why = document.error();
    }
    m_writing = false;
    return written ? Written::Now : Written::Not;
}

void DocumentGroup::stamp(int row, BatchState &batch, const QString &table, const std::optional<QString> &documentNumber,
                          const QString &shownNumber)
{
    const QVariant amount = m_list.value(row, QStringLiteral("Amount"));
    m_stamps.append(Stamp{row, &batch, table, documentNumber, shownNumber,
                          amount.isNull() ? Currency() : Currency::fromRaw(amount.toLongLong())});
}

void DocumentGroup::finish()
{
    // A document half written cannot be committed; its group waits for it.
    if (m_writing)
        return;
    const QVector<Stamp> stamps = std::move(m_stamps);
    m_stamps.clear();
    m_documents = 0;
    if (m_hold) {
        const bool kept = m_hold->commit();
        const QString why = m_hold->error();
        m_hold.reset();
        if (!kept) {
            for (const Stamp &stamp : stamps)
                m_list.setStatus(stamp.row, RowStatus::Failed);
            ErrorMessenger(data::GenericFailure,
                           why.isEmpty() ? QStringLiteral("The accounting company did not keep the documents.") : why,
                           m_procedure);
            return;
        }
    }
    writeStamps(stamps);
}

void DocumentGroup::writeStamps(const QVector<Stamp> &stamps)
{
    if (stamps.isEmpty())
        return;
    data::Connection &connection = *m_context.connection;
    QVector<int> changed(stamps.size(), 0);
    bool together = false;
    {
        data::Transaction all(connection);
        together = all.isActive();
        for (int i = 0; together && i < stamps.size(); ++i) {
            const Stamp &s = stamps.at(i);
            together = writeStamp(m_context, m_list, s.row, s.batch->batchId, s.table, s.documentNumber, s.shownNumber,
                                  s.amount, changed[i]);
        }
        together = together && all.commit();
    }
    for (int i = 0; i < stamps.size(); ++i) {
        const Stamp &s = stamps.at(i);
        // A stamp refused inside the group took the others with it: each is written alone, so
        // the one refused is reported and fails its row only.
        const bool marked = together ? settleStamp(m_list, s.row, *s.batch, changed.at(i), s.shownNumber, m_procedure)
                                     : stampExported(m_context, m_list, s.row, *s.batch, s.table, s.documentNumber,
                                                     s.shownNumber, s.amount, m_procedure);
        if (!marked)
            m_list.setStatus(s.row, RowStatus::Failed);
    }
}

}
