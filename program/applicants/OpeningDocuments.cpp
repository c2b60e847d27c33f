/*
 * Lists a customer's outstanding ledger documents beside those stored for an applicant in
 * OpeningInvoices, and keeps the marks for which ones transfer and which of these are rent.
 * fetchOpeningDocuments reads the ledger and merges the stored marks in by document number,
 * toggleOpeningMark changes marks in memory, and saveOpeningMarks writes them to the table. Stored
 * numbers the ledger no longer lists come back as stale, ready for removeOpeningDocuments;
 * fetching itself changes no stored row. A rent mark counts only together with a transfer mark,
 * and fetching, toggling and saving all keep to that.
 */
#include "program/applicants/OpeningDocuments.h"

#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace applicants {

namespace {

constexpr int DocumentNumWidth = 50;

// Takes a ledger value that is a date already, or else its first ten characters as an ISO date:
// "2024-03-15 00:00" gives 15 March 2024. Null or unreadable values give an invalid date, which
// callers must test for.
QDate dateOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.canConvert<QDate>() && value.toDate().isValid())
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// Null becomes an invalid date, the same form saveOpeningMarks turns back into Null.
QDate storedDate(const data::Field &field)
{
    return field.isNull() ? QDate() : field.toDate();
}

// The applicant's stored rows by document number.
bool storedRows(data::Connection &connection, qint32 applicantId, QHash<QString, OpeningDocument> *rows,
                QVector<OpeningDocument> *inOrder = nullptr)
{
    // Either target may be null. Neither is cleared here, so callers pass them in empty.
    data::Command command(connection);
    command.setText(QStringLiteral("SELECT [DocumentNum],[DocDate],[DueDate],[Amount],[OriginalAmt],[Transfer],[IsRent] "
                                   "FROM [OpeningInvoices] WHERE ([Applicant_ID] = ?);"));
    command.appendInteger(QStringLiteral("Applicant_ID"), applicantId);
    data::Recordset set;
    if (!command.execute(&set))
        return false;
    for (set.moveFirst(); !set.eof(); set.moveNext()) {
        OpeningDocument d;
        // Numbers are trimmed here and in the ledger loop, because they are the key on which both
        // sides are matched.
        d.number = set[QStringLiteral("DocumentNum")].toText().trimmed();
        // The query reads no document type, so each stored row is taken as an invoice.
        d.invoice = true;
        d.date = storedDate(set[QStringLiteral("DocDate")]);
        d.due = storedDate(set[QStringLiteral("DueDate")]);
        d.pending = set[QStringLiteral("Amount")].toCurrency();
        d.original = set[QStringLiteral("OriginalAmt")].toCurrency();
        d.transfer = set[QStringLiteral("Transfer")].toInt64() != 0;
        d.rent = set[QStringLiteral("IsRent")].toInt64() != 0;
        d.stored = true;
        // Should two rows share a number, the later one replaces the earlier in the hash, while
        // inOrder keeps both.
        if (rows)
            rows->insert(d.number, d);
        if (inOrder)
            inOrder->append(d);
    }
    return true;
}

bool run(data::Command &command)
{
    return command.execute();
}

// This applicant's stored document of the given number leaves the list.
void setRemoval(data::Command &command, qint32 applicantId, const QString &number)
{
    // Only prepares the command; the caller runs it. The applicant is part of the condition, so
    // the same number stored for another applicant stays.
    command.setText(QStringLiteral("DELETE FROM [OpeningInvoices] WHERE ([Applicant_ID] = ?) AND ([DocumentNum] = ?);"));
    command.appendInteger(QStringLiteral("Applicant_ID"), applicantId);
    command.appendText(QStringLiteral("DocumentNum"), number);
}

}

// Check the outcome before the documents: a ledger failure in the middle of the loop returns
// Failed together with what was listed so far. ledgerFailed is set only for failures of the
// accounting session, so that they can be told from a failure of the database connection.
FetchResult fetchOpeningDocuments(accounting::xapiSession &session, data::Connection &connection,
                                  qint32 applicantId, const QString &customer, const QDate &dateReceived)
{
    FetchResult result;
    const auto ledgerFailure = [&result] {
        result.outcome = FetchOutcome::Failed;
        result.ledgerFailed = true;
        return result;
    };
    const QString module = QStringLiteral("AR");
    std::unique_ptr<accounting::xapiView> batch = session.openView(QStringLiteral("AR0041"), module);
    std::unique_ptr<accounting::xapiView> header = session.openView(QStringLiteral("AR0042"), module);
    std::unique_ptr<accounting::xapiView> applied = session.openView(QStringLiteral("AR0044"), module);
    std::unique_ptr<accounting::xapiView> extra = session.openView(QStringLiteral("AR0045"), module);
    std::unique_ptr<accounting::xapiView> misc = session.openView(QStringLiteral("AR0043"), module);
    std::unique_ptr<accounting::xapiView> pending = session.openView(QStringLiteral("AR0061"), module);
    // The six views are needed together, since each is composed with others of the set below. The
    // pointers handed to compose do not own the views; the unique_ptrs here keep them alive until
    // the function returns.
    if (!batch || !header || !applied || !extra || !misc || !pending)
        return ledgerFailure();
    if (!batch->compose({header.get()}) || !header->compose({batch.get(), misc.get(), applied.get()})
        || !applied->compose({header.get(), extra.get()}) || !extra->compose({applied.get()})
        || !misc->compose({header.get()})
        || !pending->compose({batch.get(), header.get(), misc.get(), applied.get(), extra.get()}))
        return ledgerFailure();

    // Documents can only be listed against an open cash receipt batch.
    if (!batch->browse(QStringLiteral("CODEPYMTYP = \"CA\" AND (BATCHSTAT < 3 OR BATCHSTAT >= 6)"), true))
        return ledgerFailure();
    // No matching batch is an outcome of its own, not a failure. It returns before the stored rows
    // are read, so stale stays empty and says nothing about them.
    if (!batch->fetch()) {
        result.outcome = FetchOutcome::NoBatch;
        return result;
    }

    const QString number = customer.trimmed();
    QHash<QString, OpeningDocument> stored;
    if (!storedRows(connection, applicantId, &stored)) {
        result.outcome = FetchOutcome::Failed;
        return result;
    }
    QSet<QString> outstanding;
    // With an empty customer number, or one the view does not accept, the loop is skipped: each
    // stored number then ends up in stale and the outcome is NoDocuments.
    if (!number.isEmpty() && pending->acceptsCode(QStringLiteral("IDCUST"), number)) {
        if (!pending->putNoVerify(QStringLiteral("IDCUST"), number) || !pending->process() || !pending->order(0))
            return ledgerFailure();
        // The documents are addressed by negative keys counting down, -1, -2, -3 and so on; the
        // first key that cannot be read ends the list.
        for (qint64 key = -1;; --key) {
            if (!pending->putNoVerify(QStringLiteral("CNTKEY"), QString::number(key)))
                return ledgerFailure();
            if (!pending->read())
                break;
            OpeningDocument d;
            d.number = pending->value(QStringLiteral("IDINVC")).toString().trimmed();
            outstanding.insert(d.number);
            d.date = dateOf(pending->value(QStringLiteral("DATEINVC")));
            // A document dated after the date received is not offered; one stored for the
            // applicant earlier (before the date was changed) is still shown with its marks,
            // since it moves over at acceptance while it stays.
            const bool afterReceived = !d.date.isValid() || !dateReceived.isValid() || d.date > dateReceived;
            // A missing date on either side counts as after, so without a date received only
            // stored documents are listed. With 10 March received, a document of 10 March is
            // listed and one of 12 March only if it is stored.
            if (afterReceived && !stored.contains(d.number))
                continue;
            d.invoice = header->value(QStringLiteral("DOCTYPE")).toInt() == 1;
            d.due = dateOf(pending->value(QStringLiteral("DATEDUE")));
            d.pending = pending->amount(QStringLiteral("PENDNGBAL"));
            d.original = pending->amount(QStringLiteral("ORGDOCAMT"));
            // Only the marks come from the stored row; dates and amounts shown are the ledger's
            // current ones.
            const auto row = stored.constFind(d.number);
            if (row != stored.constEnd()) {
                d.stored = true;
                d.transfer = row->transfer;
                d.rent = row->transfer && row->rent;
            }
            result.documents.append(d);
        }
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (!outstanding.contains(it.key()))
            result.stale.append(it.key());
    }
    // The hash gives its keys in no fixed order; sorting makes the list the same from one call to
    // the next.
    result.stale.sort();
    // NoDocuments can still come with stale numbers, so look at both.
    result.outcome = result.documents.isEmpty() ? FetchOutcome::NoDocuments : FetchOutcome::Listed;
    return result;
}

// Needs no accounting session: dates and amounts are those saved with the document, not the
// ledger's present ones. A failed read leaves the list empty.
bool readStoredOpeningDocuments(data::Connection &connection, qint32 applicantId, QVector<OpeningDocument> *documents)
{
    documents->clear();
    return storedRows(connection, applicantId, nullptr, documents);
}

// Writes all marks in one transaction: the first statement that fails returns before the commit,
// so the marks are not committed in part.
bool saveOpeningMarks(data::Connection &connection, qint32 applicantId, const QVector<OpeningDocument> &documents)
{
    data::Transaction transaction(connection);
    if (!transaction.isActive())
        return false;
    QHash<QString, OpeningDocument> stored;
    if (!storedRows(connection, applicantId, &stored))
        return false;
    for (const OpeningDocument &d : documents) {
        const QString number = d.number.trimmed();
        if (number.isEmpty())
            continue;
        data::Command command(connection);
        // The trimmed number is compared, as storedRows trims its keys; an untrimmed one would
        // miss its row and be inserted a second time.
        if (!stored.contains(number)) {
            command.setText(QStringLiteral("INSERT INTO [OpeningInvoices] ([Applicant_ID],[DocumentNum],[DocDate],[DueDate],"
                                           "[Amount],[OriginalAmt],[Transfer],[IsRent]) VALUES (?,?,?,?,?,?,?,?);"));
            command.appendInteger(QStringLiteral("Applicant_ID"), applicantId);
            command.appendText(QStringLiteral("DocumentNum"), number, DocumentNumWidth);
            command.appendDate(QStringLiteral("DocDate"), d.date.isValid() ? std::optional<QDate>(d.date) : std::nullopt);
            command.appendDate(QStringLiteral("DueDate"), d.due.isValid() ? std::optional<QDate>(d.due) : std::nullopt);
            command.appendCurrency(QStringLiteral("Amount"), d.pending);
            command.appendCurrency(QStringLiteral("OriginalAmt"), d.original);
            command.appendSmallInt(QStringLiteral("Transfer"), d.transfer ? 1 : 0);
            // Rent is written only with transfer: a document with rent set but transfer not set is
            // stored as 0 and 0.
            command.appendSmallInt(QStringLiteral("IsRent"), d.transfer && d.rent ? 1 : 0);
        } else if (d.transfer) {
            // Only the marks are updated; dates and amounts keep the values of the first save. The
            // parameters are appended in the order of the question marks, with the marks before
            // the key.
            command.setText(QStringLiteral("UPDATE [OpeningInvoices] SET [Transfer] = ?, [IsRent] = ? "
                                           "WHERE ([Applicant_ID] = ?) AND ([DocumentNum] = ?);"));
            command.appendSmallInt(QStringLiteral("Transfer"), 1);
            command.appendSmallInt(QStringLiteral("IsRent"), d.rent ? 1 : 0);
            command.appendInteger(QStringLiteral("Applicant_ID"), applicantId);
            command.appendText(QStringLiteral("DocumentNum"), number);
        } else {
            // A stored document whose transfer mark was taken off loses its row, and its rent mark
            // with it.
            setRemoval(command, applicantId, number);
        }
        if (!run(command))
            return false;
    }
    return transaction.commit();
}

// Numbers are used as given, without trimming, which suits the trimmed ones in stale. A number
// that has no row deletes nothing and is no error.
bool removeOpeningDocuments(data::Connection &connection, qint32 applicantId, const QStringList &numbers)
{
    data::Transaction transaction(connection);
    if (!transaction.isActive())
        return false;
    for (const QString &number : numbers) {
        data::Command command(connection);
        setRemoval(command, applicantId, number);
        if (!run(command))
            return false;
    }
    return transaction.commit();
}

// Column 0 is transfer and column 1 is rent; other columns change nothing. Rent never stands
// without transfer: ticking rent on an unmarked document sets both, clearing transfer clears both,
// and clearing rent leaves transfer set. Only the object changes until saveOpeningMarks is called.
void toggleOpeningMark(OpeningDocument &document, int column)
{
    if (column == 0) {
        document.transfer = !document.transfer;
        if (!document.transfer)
            document.rent = false;
    } else if (column == 1) {
        document.rent = !document.rent;
        if (document.rent)
            document.transfer = true;
    }
}

}
