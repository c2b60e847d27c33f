#include "program/export/DocumentStamp.h"

#include "program/export/ExportedHere.h"

#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Errors.h"
#include "platform/data/IdList.h"
#include "platform/data/LockingTransaction.h"
#include "program/export/ReceiptExport.h"
#include "program/export/OwnCopy.h"
#include "program/export/RowsByKey.h"

#include <QHash>
#include <QMap>
#include <algorithm>

namespace ledgerexport {

namespace {

// A group is committed after this many documents or this long a hold, whichever comes first:
// few commits for a long export, and other users of the ledger wait no longer than a moment.
constexpr int GroupDocuments = 1000;
constexpr qint64 GroupMillis = 250;
// Stamps written by one statement: a few hundred bound values, inside every backend's limit.
constexpr int StampsPerStatement = 100;

// Each hold of the ledger is told apart from every other of the program's, whichever group took it.
qint64 nextHold()
{
    static qint64 holds = 0;
    return ++holds;
}

using Stamp = DocumentGroup::Stamp;

// What became of one stamp.
enum class Outcome { Stamped, Elsewhere, Changed, Gone };
struct Settled
{
    Outcome outcome = Outcome::Changed;
    qint32 batchId = 0;             // Stamped, Elsewhere: the register row it is stamped with
    LedgerDocument now;             // Changed: the document as the company holds it now
};

// A document as its table holds it while its stamp is written.
struct Stored
{
    qint32 batchId = 0;
    Currency amount;
    QString number;
    QDate date;
};

// The group's documents read under a lock, so none can change until the stamps are committed:
// each is compared with what went out, and the ones that still agree are stamped, in a few
// statements that say which rows they changed. False on a database failure (nothing settled).
bool stampBlock(data::Connection &connection, const DocumentColumns &columns, const QVector<Stamp> &stamps,
                QVector<Settled> &settled)
{
    settled = QVector<Settled>(stamps.size());
    const QString &table = columns.table, &number = columns.number;
    QList<qint32> ids;
    bool split = false;
    for (const Stamp &s : stamps) {
        ids.append(s.id);
        split = split || s.document.split;
    }
    QHash<qint32, Stored> now;
    for (qsizetype from = 0; from < ids.size(); from += 400) {
        const QList<qint32> block = ids.mid(from, 400);
        data::Recordset rows;
        const QString sql = QStringLiteral("SELECT [ID], [APBatch_ID], [Amount], [%1], [%2] FROM [%3] WHERE [ID] IN %4 "
                                           "ORDER BY [ID] {FOR UPDATE};")
                                .arg(number, columns.date, table, data::placeholderList(int(block.size())));
        if (!connection.execute(sql, data::idValues(block), &rows))
            return false;
        for (int r = 0; r < rows.recordCount(); ++r) {
            rows.move(r);
            const data::Field amount = rows.field(QStringLiteral("Amount"));
            now.insert(rows.field(QStringLiteral("ID")).toInt(),
                       Stored{rows.field(QStringLiteral("APBatch_ID")).toInt(),
                              amount.isNull() ? Currency() : amount.toCurrency(), rows.field(number).toText(),
                              rows.field(columns.date).toDate()});
        }
    }
    RowsByKey allocations;
    if (split && !allocations.read(connection, QStringLiteral("ExportAllocations"), QStringLiteral("Payments_ID"),
                                   QStringLiteral("ID"), ids))
        return false;
    // Ledger batch numbers of the register rows documents were stamped with meanwhile: a
    // deletion that found a document in the ledger stamps it with the batch that holds it,
    // which may be this very one.
    QList<qint32> stampedWith;
    for (const Stored &stored : std::as_const(now)) {
        if (stored.batchId != 0)
            stampedWith.append(stored.batchId);
    }
    QHash<qint32, qint32> numberOf;
    for (qsizetype from = 0; from < stampedWith.size(); from += 400) {
        const QList<qint32> block = stampedWith.mid(from, 400);
        bool ok = false;
        const data::Recordset rows = connection.query(
            QStringLiteral("SELECT [ID], [BaNumber] FROM [APBatch] WHERE [ID] IN %1;")
                .arg(data::placeholderList(int(block.size()))),
            data::idValues(block), &ok);
        if (!ok)
            return false;
        for (int r = 0; r < rows.recordCount(); ++r)
            numberOf.insert(rows.rowValues(r).value(0).toInt(), rows.rowValues(r).value(1).toInt());
    }
    QVector<int> agreeing;
    for (int i = 0; i < stamps.size(); ++i) {
        const Stamp &s = stamps.at(i);
        Settled &result = settled[i];
        const auto row = now.constFind(s.id);
        if (row == now.constEnd()) {
            result.outcome = Outcome::Gone;
            continue;
        }
        const Stored &stored = row.value();
        if (stored.batchId != 0) {
            // Marked with the very batch this run wrote it into: a deletion found it there.
            const bool same = s.writtenHere
                              && (stored.batchId == s.batch->batchId || numberOf.value(stored.batchId) == s.batch->number);
            result.outcome = same ? Outcome::Stamped : Outcome::Elsewhere;
            result.batchId = stored.batchId;
            continue;
        }
        result.now = s.document;
        if (!s.document.appliedEntry())
            result.now.amount = stored.amount;
        result.now.date = stored.date;
        if (s.document.split) {
            result.now.applied.clear();
            Currency applied;
            data::Recordset lines = allocations.rowsOf(s.id);
            for (int r = 0; r < lines.recordCount(); ++r) {
                lines.move(r);
                const Currency line = lines.field(QStringLiteral("Amount")).toCurrency();
                result.now.applied.append({allocationDocument(lines), line});
                applied += line;
            }
            if (s.document.appliedEntry())
                result.now.amount = applied;
        }
        const bool same = stored.amount == s.amount && stored.number == s.shownNumber
                          && sameValues(result.now, copyOf(s.document));
        if (same)
            agreeing.append(i);
    }
    for (qsizetype from = 0; from < agreeing.size(); from += StampsPerStatement) {
        const QVector<int> block = agreeing.mid(from, StampsPerStatement);
        QString batchCase, numberCase, amountCase, nameCase;
        QVariantList batchValues, numberValues, amountValues, nameValues, keyValues;
        bool documentNumbers = false;
        for (int i : block) {
            const Stamp &s = stamps.at(i);
            batchCase += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            batchValues << s.id << s.batch->batchId;
            if (s.documentNumber) {
                documentNumbers = true;
                numberCase += QStringLiteral(" WHEN ? THEN CAST(? AS VARCHAR(30))");
                numberValues << s.id << s.documentNumber->trimmed().left(30);
            }
            amountCase += QStringLiteral(" WHEN ? THEN CAST(? AS BIGINT)");
            amountValues << s.id << s.amount.raw();
            nameCase += QStringLiteral(" WHEN ? THEN CAST(? AS VARCHAR(50))");
            nameValues << s.id << s.shownNumber;
            keyValues << s.id;
        }
        QString sql = QStringLiteral("UPDATE [%1] SET [APBatch_ID] = CASE [ID]%2 END").arg(table, batchCase);
        QVariantList bound = batchValues;
        if (documentNumbers) {
            sql += QStringLiteral(", [APDocNum] = CASE [ID]%1 ELSE [APDocNum] END").arg(numberCase);
            bound += numberValues;
        }
        sql += QStringLiteral(" WHERE [ID] IN %1 AND [APBatch_ID] = 0 AND [Amount] = CASE [ID]%2 END "
                              "AND [%3] = CASE [ID]%4 END RETURNING [ID];")
                   .arg(data::placeholderList(int(block.size())), amountCase, number, nameCase);
        bound += keyValues;
        bound += amountValues;
        bound += nameValues;
        data::Recordset changed;
        if (!connection.execute(sql, bound, &changed))
            return false;
        QSet<qint32> stamped;
        for (int r = 0; r < changed.recordCount(); ++r)
            stamped.insert(changed.rowValues(r).value(0).toInt());
        for (int i : block) {
            if (stamped.contains(stamps.at(i).id)) {
                settled[i].outcome = Outcome::Stamped;
                settled[i].batchId = stamps.at(i).batch->batchId;
            }
        }
    }
    return true;
}

// Records, before the ledger keeps them, whose copies the stamps' documents are: the ledger's
// capitals cannot tell twins apart, and after a stop before the stamps, or while they wait, a
// deletion or the next export reads here which document a copy is. A row per batch and few
// hundred documents; `rows` gets their IDs, so a group the ledger did not keep takes them
// back. False on a database failure.
bool claimCopies(data::Connection &connection, ExportKind kind, const QVector<Stamp> &stamps, QList<qint32> &rows)
{
    constexpr int DocumentsPerRow = 500;
    rows.clear();
    QMap<qint32, QStringList> byBatch;
    for (const Stamp &s : stamps) {
        if (s.holds)
            byBatch[s.batch->number].append(QString::number(s.id));
    }
    if (byBatch.isEmpty())
        return true;
    data::Transaction claims(connection);
    if (!claims.isActive())
        return false;
    for (auto batch = byBatch.cbegin(); batch != byBatch.cend(); ++batch) {
        for (qsizetype from = 0; from < batch.value().size(); from += DocumentsPerRow) {
            data::Recordset made;
            if (!connection.execute(QStringLiteral("INSERT INTO [LedgerClaims] ([Family], [BaNumber], [Documents], [Kept]) "
                                                   "VALUES (?, ?, ?, 0) RETURNING [ID];"),
                                    {int(kind), batch.key(), batch.value().mid(from, DocumentsPerRow).join(QLatin1Char(','))},
                                    &made)
                || made.recordCount() != 1)
                return false;
            rows.append(made.rowValues(0).value(0).toInt());
        }
    }
    return claims.commit();
}

// Marks the records of a group the ledger kept as proof of its copies; a failure leaves them
// for the next hold of the ledger to look at.
void markClaimsKept(data::Connection &connection, const QList<qint32> &rows)
{
    if (!rows.isEmpty())
        connection.execute(QStringLiteral("UPDATE [LedgerClaims] SET [Kept] = 1 WHERE [ID] IN %1;")
                               .arg(data::placeholderList(int(rows.size()))),
                           data::idValues(rows), nullptr);
}

// Takes back the records of a group the ledger did not keep; a failure leaves them, and a
// record of a copy the ledger does not hold decides nothing.
void releaseClaims(data::Connection &connection, const QList<qint32> &rows)
{
    if (!rows.isEmpty())
        connection.execute(QStringLiteral("DELETE FROM [LedgerClaims] WHERE [ID] IN %1;")
                               .arg(data::placeholderList(int(rows.size()))),
                           data::idValues(rows), nullptr);
}

}

void reportDiffering(const QString &shownNumber, const QString &ledger, const QString &company, const QString &procedure)
{
    ErrorMessenger(data::GenericFailure,
                   QStringLiteral("%1 is in the accounting company at %2, but here at %3. It is neither exported again "
                                  "nor marked exported; correct the one that is wrong.")
                       .arg(shownNumber, ledger, company),
                   procedure);
}

void tellExportedElsewhere(ExportList &list)
{
    const ExportList::Elsewhere count = list.takeExportedElsewhere();
    const auto said = [](int n, const QString &by) {
        return n == 1 ? QStringLiteral("1 of the selected documents was exported %1 meanwhile; it is marked exported "
                                       "here.").arg(by)
                      : QStringLiteral("%1 of the selected documents were exported %2 meanwhile; they are marked "
                                       "exported here.").arg(n).arg(by);
    };
    // One box for the run, whoever exported them.
    QStringList lines;
    if (count.here > 0)
        lines << said(count.here, QStringLiteral("by another export screen of this workstation"));
    if (count.away > 0)
        lines << said(count.away, QStringLiteral("at another workstation"));
    if (!lines.isEmpty())
        Dialogs::message(lines.join(QStringLiteral("\r\n")), Dialogs::Buttons::Ok, Dialogs::Icon::Information,
                         QStringLiteral("Export"));
}

void tellDeletedMeanwhile(ExportList &list)
{
    const QStringList numbers = list.takeDeleted();
    if (numbers.isEmpty())
        return;
    if (numbers.size() == 1) {
        Dialogs::message(QStringLiteral("%1 was deleted after the list was loaded; it is not exported.").arg(numbers.first()),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Export"));
        return;
    }
    // A list loaded long before its export can name many: their lines scroll, the box fits the screen.
    Dialogs::longMessage(QStringLiteral("These documents were deleted after the list was loaded; they are not "
                                        "exported:\n%1").arg(numbers.join(QLatin1Char('\n'))),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Export"));
}

DocumentGroup::DocumentGroup(const ExportContext &context, ExportList &list, const QString &procedure,
                             HoldingBatches &holding)
    : m_context(context), m_list(list), m_procedure(procedure), m_columns(documentColumns(list.kind())),
      m_holding(holding), m_lazy(*context.connection), m_release([this] { finish(); })
{
    if (context.session)
        m_durable.emplace(context.session->store());
}

DocumentGroup::~DocumentGroup()
{
    finish();
}

void DocumentGroup::setBatch(BatchState &batch, std::function<bool()> make)
{
    m_batch = &batch;
    m_makeBatch = std::move(make);
}

// Read inside the group's hold of the ledger, so nobody posts the batch while the group writes.
void DocumentGroup::keepOnlyAnOpenBatch()
{
    if (!m_batch || m_batch->number == 0)
        return;
    QDate date;
    int status = 0;
    if (!readLedgerBatch(m_context, m_batch->number, !isInvoiceFamily(m_list.kind()), date, status)
        || status != BatchOpen) {
        m_context.session->errors().clear();
        *m_batch = BatchState();
    }
}

CurrentDocuments::State DocumentGroup::current(CurrentDocuments &documents, int row)
{
    if (m_hold && (m_documents >= GroupDocuments || m_held.elapsed() >= GroupMillis))
        finish();
    if (!m_hold) {
        if (m_context.beforeLedgerHold)
            m_context.beforeLedgerHold();
        m_hold.emplace(m_context.session->store());
        if (!m_hold->begun()) {
            const QString why = m_hold->error();
            m_hold.reset();
            m_list.setStatus(row, RowStatus::Failed);
            ErrorMessenger(data::GenericFailure,
                           why.isEmpty() ? QStringLiteral("The accounting company could not be held for writing.") : why,
                           m_procedure);
            return CurrentDocuments::State::Failed;
        }
        m_holdNumber = nextHold();
        m_held.start();
        keepOnlyAnOpenBatch();
        if (!settleClaims(m_context)) {
            m_hold.reset();
            m_list.setStatus(row, RowStatus::Failed);
            if (m_context.session->errors().count() > 0)
                showExportingError(m_context.session, m_procedure);
            else
                ErrorADO(*m_context.connection, m_procedure);
            return CurrentDocuments::State::Failed;
        }
    }
    m_readRow = row;
    m_readInHold = m_holdNumber;
    return documents.refresh(row, m_holdNumber);
}

DocumentGroup::Written DocumentGroup::write(HeldDocuments &held, const LedgerDocument &document, int row,
                                            const QString &shownNumber, const std::function<bool()> &calls,
                                            QString &why, LedgerCopy &copy)
{
    why.clear();
    // Only a document read again inside this very hold goes: no deletion came in between.
    if (!m_hold || m_readRow != row || m_readInHold != m_holdNumber) {
        why = QStringLiteral("%1 could not be read again before it was written.").arg(shownNumber);
        return Written::Not;
    }
    const qint32 id = m_list.documentId(row);
    const OwnCopy own = findOwnCopy(m_context, held, id, document, [this](qint32 other) {
        for (const Stamp &s : std::as_const(m_stamps)) {
            if (s.id == other)
                return s.batch->number;
        }
        return qint32(0);
    });
    switch (own.state) {
    case OwnCopy::State::LedgerUnread:
        return Written::Not;
    case OwnCopy::State::CompanyUnread:
        why = m_context.connection->errors().isEmpty() ? QString()
                                                       : m_context.connection->errors().items().last().description;
        return Written::Not;
    case OwnCopy::State::Same:
        copy = own.copy;
        return Written::Before;
    case OwnCopy::State::Differs:
        copy = own.copy;
        m_list.setStatus(row, RowStatus::Failed);
        reportDiffering(shownNumber, ledgerValues(document, copy), companyValues(document, copy), m_procedure);
        return Written::Differs;
    case OwnCopy::State::None:
        break;
    }
    ++m_documents;
    m_writing = true;
    bool written = false;
    bool made = false;
    bool refused = false;
    {
        accounting::WriteTransaction one(m_context.session->store());
        if (one.begun()) {
            if (m_batch && m_batch->number == 0 && m_makeBatch) {
                made = true;
                refused = !m_makeBatch();
            }
            written = !refused && calls() && one.commit();
        }
        why = one.error();
    }
    m_writing = false;
    if (written)
        m_writtenRows.insert(row);
    if (made && !written)
        *m_batch = BatchState();
    m_madeInHold = m_madeInHold || (made && written);
    if (refused) {
        m_batchRefused = true;
        return Written::NoBatch;
    }
    return written ? Written::Now : Written::Not;
}

BatchState *DocumentGroup::holdingBatch(int row, const LedgerCopy &copy, BatchState &current, bool receipts)
{
    if (copy.batch == current.number)
        return &current;
    BatchState *batch = m_holding.of(m_context, copy.batch, receipts);
    if (!batch)
        m_list.setStatus(row, RowStatus::Failed);
    return batch;
}

BatchState *DocumentGroup::duplicateBatch(HeldDocuments &held, const LedgerDocument &document, int row,
                                          BatchState &current, bool receipts)
{
    LedgerCopy holder;
    if (held.holderOf(document, holder.batch) && holder.batch != 0)
        return holdingBatch(row, holder, current, receipts);
    m_context.session->errors().clear();
    m_list.setStatus(row, RowStatus::Failed);
    ErrorMessenger(data::GenericFailure,
                   QStringLiteral("%1 is in the accounting company already, in no batch that can be found; it is not "
                                  "marked exported.").arg(document.number),
                   m_procedure);
    return nullptr;
}

void DocumentGroup::stamp(int row, BatchState &batch, const std::optional<QString> &documentNumber,
                          const QString &shownNumber, const LedgerDocument &document, bool holds)
{
    const QVariant amount = m_list.value(row, QStringLiteral("Amount"));
    m_stamps.append(Stamp{row, m_list.documentId(row), &batch, documentNumber, shownNumber,
                          amount.isNull() ? Currency() : Currency::fromRaw(amount.toLongLong()), document, holds,
                          m_writtenRows.contains(row)});
}

void DocumentGroup::finish()
{
    // A document half written cannot be committed; its group waits for it.
    if (m_writing)
        return;
    QVector<Stamp> stamps = std::move(m_stamps);
    m_stamps.clear();
    m_documents = 0;
    const bool made = std::exchange(m_madeInHold, false);
    if (m_hold) {
        data::Connection &connection = *m_context.connection;
        QList<qint32> claims;
        const bool claimed = claimCopies(connection, m_list.kind(), stamps, claims);
        if (claimed && m_context.beforeLedgerCommit)
            m_context.beforeLedgerCommit();
        const bool kept = claimed && m_hold->commit();
        const QString why = m_hold->error();
        m_hold.reset();
        if (!kept) {
            // Not recorded, the group is not kept: the ledger rolls it back. Recorded but not
            // kept, the record is taken back. A batch made in the group went with it.
            if (claimed)
                releaseClaims(connection, claims);
            if (made)
                *m_batch = BatchState();
            for (const Stamp &stamp : stamps)
                m_list.setStatus(stamp.row, RowStatus::Failed);
            if (!claimed)
                ErrorADO(connection, m_procedure);
            else
                ErrorMessenger(data::GenericFailure,
                               why.isEmpty() ? QStringLiteral("The accounting company did not keep the documents.") : why,
                               m_procedure);
            return;
        }
        markClaimsKept(connection, claims);
    }
    writeStamps(std::move(stamps));
}

// The register rows of the batches the stamps name, recorded in a commit of their own before
// the stamps; the stamps of a batch that could not be recorded fail their rows, reported once.
void DocumentGroup::registerBatches(QVector<Stamp> &stamps)
{
    QVector<BatchState *> unrecorded;
    for (const Stamp &s : std::as_const(stamps)) {
        if (s.batch->batchId == 0 && !unrecorded.contains(s.batch))
            unrecorded.append(s.batch);
    }
    if (unrecorded.isEmpty())
        return;
    data::Connection &connection = *m_context.connection;
    bool recorded = false;
    {
        data::LockingTransaction rows(connection);
        recorded = rows.isActive();
        for (BatchState *batch : std::as_const(unrecorded))
            recorded = recorded && recordBatch(m_context, *batch);
        recorded = recorded && rows.commit();
    }
    if (recorded)
        return;
    ErrorADO(connection, m_procedure);
    for (BatchState *batch : std::as_const(unrecorded))
        batch->batchId = 0;
    QVector<Stamp> kept;
    for (const Stamp &s : std::as_const(stamps)) {
        if (unrecorded.contains(s.batch))
            m_list.setStatus(s.row, RowStatus::Failed);
        else
            kept.append(s);
    }
    stamps = kept;
}

void DocumentGroup::writeStamps(QVector<Stamp> stamps)
{
    registerBatches(stamps);
    if (stamps.isEmpty())
        return;
    data::Connection &connection = *m_context.connection;
    QVector<Settled> settled;
    bool together = false;
    {
        data::LockingTransaction all(connection);
        together = all.isActive() && stampBlock(connection, m_columns, stamps, settled) && all.commit();
    }
    if (!together) {
        // A stamp refused inside the group took the others with it: each is written alone, so
        // the one refused is reported and fails its row only.
        settled = QVector<Settled>(stamps.size());
        for (int i = 0; i < stamps.size(); ++i) {
            QVector<Settled> one;
            bool written = false;
            {
                data::LockingTransaction alone(connection);
                written = alone.isActive() && stampBlock(connection, m_columns, {stamps.at(i)}, one) && alone.commit();
            }
            if (!written) {
                ErrorADO(connection, m_procedure);
                settled[i].outcome = Outcome::Gone;
                settled[i].batchId = -1;
                continue;
            }
            settled[i] = one.first();
        }
    }
    for (int i = 0; i < stamps.size(); ++i) {
        const Stamp &s = stamps.at(i);
        const Settled &result = settled.at(i);
        switch (result.outcome) {
        case Outcome::Stamped:
            m_list.markExported(s.row, result.batchId);
            noteExportedHere(connection, m_list.kind(), s.id);
            s.batch->written = s.batch->written || s.holds;
            break;
        case Outcome::Elsewhere:
            m_list.markExportedElsewhere(s.row, result.batchId, connection);
            break;
        case Outcome::Changed:
            m_list.setStatus(s.row, RowStatus::Failed);
            reportDiffering(s.shownNumber, ledgerValues(result.now, copyOf(s.document)),
                            companyValues(result.now, copyOf(s.document)), m_procedure);
            break;
        case Outcome::Gone:
            m_list.setStatus(s.row, RowStatus::Failed);
            // A refused stamp was reported as it was refused.
            if (result.batchId == 0)
                ErrorMessenger(data::GenericFailure,
                               QStringLiteral("%1 was deleted while it was exported; it is not marked exported.")
                                   .arg(s.shownNumber),
                               m_procedure);
            break;
        }
    }
}

}
