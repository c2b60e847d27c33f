#include "program/export/DocumentStamp.h"

#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Errors.h"
#include "platform/data/IdList.h"

namespace ledgerexport {

namespace {

// A group is committed after this many documents or this long a hold, whichever comes first:
// few commits for a long export, and other users of the ledger wait no longer than a moment.
constexpr int GroupDocuments = 200;
constexpr qint64 GroupMillis = 250;

// Stamps in one statement at most: a run with document numbers binds three values a stamp,
// well inside every backend's limit on parameters; a group holds no more documents anyway.
constexpr int StampsPerStatement = GroupDocuments;

struct StampedRow
{
    qint32 id;
    std::optional<QString> documentNumber;
};

// The stamps of a run of documents of one table and batch, all with a document number or all
// without, in one statement: across a network each statement costs a round trip. `changed`
// tells how many of them were still unmarked.
bool writeStampRun(data::Connection &connection, const QString &table, qint32 batchId, const QVector<StampedRow> &rows,
                   int &changed)
{
    data::Command command(connection);
    QString sql = QStringLiteral("UPDATE [%1] SET [APBatch_ID] = ?").arg(table);
    command.appendInteger(QStringLiteral("APBatch_ID"), batchId);
    if (!rows.isEmpty() && rows.first().documentNumber) {
        sql += QStringLiteral(", [APDocNum] = CASE [ID]");
        for (const StampedRow &row : rows) {
            sql += QStringLiteral(" WHEN ? THEN ?");
            command.appendInteger(QStringLiteral("ID"), row.id);
            command.appendText(QStringLiteral("APDocNum"), row.documentNumber.value_or(QString()).trimmed(), 30);
        }
        sql += QStringLiteral(" END");
    }
    for (const StampedRow &row : rows)
        command.appendInteger(QStringLiteral("ID"), row.id);
    command.setText(sql + QStringLiteral(" WHERE [APBatch_ID] = 0 AND [ID] IN %1;").arg(data::placeholderList(int(rows.size()))));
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
    ErrorMessenger(data::GenericFailure, QStringLiteral("%1 is marked exported already.").arg(shownNumber), procedure);
    return false;
}

// One stamp written on its own and settled; false (reported) when the document was not marked.
bool stampExported(const ExportContext &context, ExportList &list, int row, BatchState &batch, const QString &table,
                   const std::optional<QString> &documentNumber, const QString &shownNumber,
                   const QString &procedure)
{
    // One statement on one row by its key: it is its own transaction.
    int changed = 0;
    if (!writeStampRun(*context.connection, table, batch.batchId, {StampedRow{list.documentId(row), documentNumber}},
                       changed)) {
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
}

DocumentGroup::~DocumentGroup()
{
    finish();
}

bool DocumentGroup::write(const std::function<bool()> &calls, QString &why)
{
    if (m_documents >= GroupDocuments || (m_hold && m_held.elapsed() >= GroupMillis))
        finish();
    if (!m_hold) {
        m_hold.emplace(m_context.session->store());
        if (!m_hold->begun()) {
            why = m_hold->error();
            m_hold.reset();
            return false;
        }
        m_held.start();
    }
    ++m_documents;
    m_writing = true;
    bool written = false;
    {
        accounting::WriteTransaction document(m_context.session->store());
        written = document.begun() && calls() && document.commit();
        why = document.error();
    }
    m_writing = false;
    return written;
}

void DocumentGroup::stamp(int row, BatchState &batch, const QString &table, const std::optional<QString> &documentNumber,
                          const QString &shownNumber)
{
    m_stamps.append(Stamp{row, &batch, table, documentNumber, shownNumber});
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
    bool together = false;
    {
        data::Transaction all(connection);
        together = all.isActive();
        // Stamps alike in table, batch and the writing of a document number go in one statement
        // each run; a run that finds any of its documents marked already fails the group's.
        for (int from = 0; together && from < stamps.size();) {
            const Stamp &first = stamps.at(from);
            int to = from + 1;
            while (to < stamps.size() && to - from < StampsPerStatement && stamps.at(to).table == first.table
                   && stamps.at(to).batch->batchId == first.batch->batchId
                   && stamps.at(to).documentNumber.has_value() == first.documentNumber.has_value())
                ++to;
            QVector<StampedRow> rows;
            for (int i = from; i < to; ++i)
                rows.append(StampedRow{m_list.documentId(stamps.at(i).row), stamps.at(i).documentNumber});
            int changed = 0;
            together = writeStampRun(connection, first.table, first.batch->batchId, rows, changed)
                       && changed == rows.size();
            from = to;
        }
        together = together && all.commit();
    }
    for (const Stamp &s : stamps) {
        // A stamp refused inside the group took the others with it: each is written alone, so
        // the one refused is reported and fails its row only.
        const bool marked = together ? settleStamp(m_list, s.row, *s.batch, 1, s.shownNumber, m_procedure)
                                     : stampExported(m_context, m_list, s.row, *s.batch, s.table, s.documentNumber,
                                                     s.shownNumber, m_procedure);
        if (!marked)
            m_list.setStatus(s.row, RowStatus::Failed);
    }
}

}
