/*
 * Searches the ledger's invoice or receipt batches for entries that already carry a document's
 * number, and compares their values with the company's. A lookup first opens the header and line
 * views of the right family, then browses headers; find() also reads each accepted entry's lines
 * to complete its copy. The two views and the family flag are shared by all lookups, so a call for
 * the other family replaces the views, and a header must be read before the next browse moves on.
 * The lookups return false when the ledger could not be read, which is different from true with
 * nothing found.
 */
#include "program/export/HeldDocuments.h"

#include "program/export/LedgerIdentity.h"
#include "platform/accounting/Criteria.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"

#include <algorithm>

namespace ledgerexport {

using accounting::Criteria;
using accounting::Op;

namespace {

// The ledger keeps document numbers in capitals and without blanks around them.
QString ledgerNumber(const QString &number)
{
    return number.trimmed().toUpper();
}

// Makes two line lists comparable whatever their order or the case of their numbers. Equal numbers
// are ordered by raw amount, so a document applied twice still lines up. The list is taken by
// value, so the caller's own order is kept.
QVector<Application> normalised(QVector<Application> lines)
{
    for (Application &line : lines)
        line.first = ledgerNumber(line.first);
    std::sort(lines.begin(), lines.end(), [](const Application &a, const Application &b) {
        return a.first != b.first ? a.first < b.first : a.second.raw() < b.second.raw();
    });
    return lines;
}

// Describes one side of a comparison. The amount is always given, but the date and the spent
// document appear only where they differ from the other side, so the text points at the
// disagreement. A split document always lists its lines, or "nothing" when it has none.
QString values(const LedgerDocument &document, const LedgerCopy &other, Currency amount, const QDate &date,
               const QString &spent, const QVector<Application> &applied)
{
    QString text = amount.toCurrencyString();
    if (date != other.date)
        text += QStringLiteral(" dated ") + date.toString(Qt::ISODate);
    if (document.appliedEntry() && ledgerNumber(spent) != ledgerNumber(other.spent))
        text += QStringLiteral(" from ") + ledgerNumber(spent);
    if (document.split) {
        QStringList lines;
        for (const Application &line : normalised(applied))
            lines.append(line.first + QLatin1Char(' ') + line.second.toCurrencyString());
        text += QStringLiteral(" applied to ") + (lines.isEmpty() ? QStringLiteral("nothing") : lines.join(QStringLiteral(", ")));
    }
    return text;
}

}

// Puts the document into the shape of a ledger copy so that it can be the other side in values().
// The batch and the first applied document keep their defaults, as neither is compared.
LedgerCopy copyOf(const LedgerDocument &document)
{
    LedgerCopy copy;
    copy.date = document.date;
    copy.amount = document.amount;
    copy.spent = document.spent;
    copy.applied = document.applied;
    return copy;
}

// The spent document counts only for an applied entry and the lines only for a split one;
// differences there are otherwise ignored. With a split, "inv-2" 50 and "INV-1" 30 equal the
// ledger's INV-1 30 and INV-2 50.
bool sameValues(const LedgerDocument &document, const LedgerCopy &copy)
{
    if (copy.amount != document.amount || copy.date != document.date)
        return false;
    if (document.appliedEntry() && ledgerNumber(copy.spent) != ledgerNumber(document.spent))
        return false;
    return !document.split || normalised(copy.applied) == normalised(document.applied);
}

QString ledgerValues(const LedgerDocument &document, const LedgerCopy &copy)
{
    return values(document, copyOf(document), copy.amount, copy.date, copy.spent, copy.applied);
}

QString companyValues(const LedgerDocument &document, const LedgerCopy &copy)
{
    return values(document, copy, document.amount, document.date, document.spent, document.applied);
}

HeldDocuments::HeldDocuments(accounting::xapiSession *session) : m_session(session)
{
}

HeldDocuments::~HeldDocuments()
{
    // Either view can be null here, when nothing was looked up or an open failed.
    for (auto *view : {&m_lines, &m_header}) {
        if (*view)
            (*view)->close();
    }
}

bool HeldDocuments::open(bool invoices)
{
    // Views of the same family are reused. If one of them failed to open, this test fails and the
    // next call tries both again.
    if (m_header && m_lines && m_invoices == invoices)
        return true;
    if (!m_session)
        return false;
    const QString ar = QStringLiteral("AR");
    m_invoices = invoices;
    m_header = m_session->openView(invoices ? QStringLiteral("AR0032") : QStringLiteral("AR0042"), ar);
    m_lines = m_session->openView(invoices ? QStringLiteral("AR0033") : QStringLiteral("AR0044"), ar);
    return m_header && m_lines;
}

// The lines of one entry: an invoice's total, a receipt's applied lines and first document.
bool HeldDocuments::readLines(const QVariantList &entryKeys, const LedgerDocument &document, LedgerCopy &copy)
{
    // The keys come in the order find() stores them: batch, entry and, for receipts only, the
    // payment type. Reading the third for an invoice would run past the list.
    Criteria entry(QStringLiteral("CNTBTCH"), Op::Equal, entryKeys.at(0));
    entry.where(QStringLiteral("CNTITEM"), Op::Equal, entryKeys.at(1));
    if (!m_invoices)
        entry.where(QStringLiteral("CODEPAYM"), Op::Equal, entryKeys.at(2));
    if (!m_lines->browse(entry, true))
        return false;
    Currency total;
    while (m_lines->fetch()) {
        if (m_invoices) {
            total += m_lines->amount(QStringLiteral("AMTEXTN"));
            continue;
        }
        const QString applied = m_lines->value(QStringLiteral("IDINVC")).toString();
        const Currency amount = m_lines->amount(QStringLiteral("AMTPAYM"));
        // Only the first line with a document number sets this; later lines go to the applied list
        // alone.
        if (copy.made.isEmpty())
            copy.made = applied;
        copy.applied.append({applied, amount});
        total += amount;
    }
    // For invoices and applied entries the amount is the sum of the lines: 300 and 200 give 500.
    // Other receipts keep the header's amount that find() stored.
    if (document.invoice || document.appliedEntry())
        copy.amount = total;
    return m_session->errors().count() == 0;
}

// Use the copies only after true: when reading lines fails midway, those completed earlier are
// still in the list.
bool HeldDocuments::find(const LedgerDocument &document, QVector<LedgerCopy> &copies)
{
    copies.clear();
    if (!open(document.invoice))
        return false;
    // A number the ledger cannot hold is never there.
    if (document.number.trimmed().isEmpty())
        return true;
    // Without a customer the search covers all customers. The criteria only narrow the candidates;
    // identifies() decides on each header.
    Criteria same;
    if (!document.customer.isEmpty())
        same.where(QStringLiteral("IDCUST"), Op::Equal, document.customer);
    if (document.invoice) {
        same.where(QStringLiteral("IDINVC"), Op::Equal, document.number)
            .where(QStringLiteral("TEXTTRX"), Op::Equal, document.type);
    } else if (document.appliedEntry()) {
        // An applied entry carries the payment's number, as typed, in its description.
        same.where(QStringLiteral("TEXTRMIT"), Op::Equal, document.number)
            .where(QStringLiteral("RMITTYPE"), Op::Equal, document.type);
    } else {
        same.where(QStringLiteral("IDRMIT"), Op::Equal, document.number)
            .where(QStringLiteral("RMITTYPE"), Op::Equal, document.type);
    }
    if (!m_header->browse(same, true))
        return false;
    // The candidates' keys are read first: their lines are read with a view of their own.
    QList<QPair<QVariantList, LedgerCopy>> candidates;
    while (m_header->fetch()) {
        if (!identifies(document, entry()))
            continue;
        LedgerCopy copy;
        copy.batch = m_header->value(QStringLiteral("CNTBTCH")).toInt();
        QVariantList keys{m_header->value(QStringLiteral("CNTBTCH")), m_header->value(QStringLiteral("CNTITEM"))};
        if (document.invoice) {
            copy.date = m_header->value(QStringLiteral("DATEINVC")).toDate();
        } else {
            // Third key, needed by readLines() to select a receipt's lines.
            keys.append(m_header->value(QStringLiteral("CODEPYMTYP")));
            copy.date = m_header->value(QStringLiteral("DATERMIT")).toDate();
            copy.amount = m_header->amount(QStringLiteral("AMTRMIT"));
            copy.spent = m_header->value(QStringLiteral("DOCNBR")).toString();
        }
        candidates.append({keys, copy});
    }
    if (m_session->errors().count() > 0)
        return false;
    for (auto &candidate : candidates) {
        if (!readLines(candidate.first, document, candidate.second))
            return false;
        copies.append(candidate.second);
    }
    return true;
}

// The header the view stands on.
LedgerEntry HeldDocuments::entry() const
{
    // Needs an open header view placed on a fetched row. Fields belonging to the other family stay
    // at their defaults.
    LedgerEntry e;
    e.invoice = m_invoices;
    e.customer = m_header->value(QStringLiteral("IDCUST")).toString();
    e.batch = m_header->value(QStringLiteral("CNTBTCH")).toInt();
    if (m_invoices) {
        e.type = m_header->value(QStringLiteral("TEXTTRX")).toInt();
        e.number = m_header->value(QStringLiteral("IDINVC")).toString();
        e.description = m_header->value(QStringLiteral("INVCDESC")).toString();
    } else {
        e.type = m_header->value(QStringLiteral("RMITTYPE")).toInt();
        e.number = m_header->value(QStringLiteral("IDRMIT")).toString();
        e.text = m_header->value(QStringLiteral("TEXTRMIT")).toString();
        e.payor = m_header->value(QStringLiteral("TEXTPAYOR")).toString();
    }
    return e;
}

// Looks for the number itself under this customer, without asking identifies() and, for invoices,
// whatever their type. True with batch 0 means no holder was found, or that the number or customer
// is empty. With several matches the first one fetched gives the batch.
bool HeldDocuments::holderOf(const LedgerDocument &document, qint32 &batch)
{
    batch = 0;
    if (!open(document.invoice))
        return false;
    if (document.number.trimmed().isEmpty() || document.customer.isEmpty())
        return true;
    Criteria same(QStringLiteral("IDCUST"), Op::Equal, document.customer);
    if (document.invoice) {
        same.where(QStringLiteral("IDINVC"), Op::Equal, document.number);
    } else {
        same.where(QStringLiteral("IDRMIT"), Op::Equal, document.number)
            .where(QStringLiteral("RMITTYPE"), Op::Equal, document.type);
    }
    if (!m_header->browse(same, true))
        return false;
    if (m_header->fetch())
        batch = m_header->value(QStringLiteral("CNTBTCH")).toInt();
    return m_session->errors().count() == 0;
}

// Lists a batch's entries as bare headers, without reading lines. For receipts, only those with
// payment type "CA" are taken.
bool HeldDocuments::entriesOf(qint32 batch, bool invoices, QVector<LedgerEntry> &entries)
{
    entries.clear();
    if (!open(invoices))
        return false;
    Criteria of(QStringLiteral("CNTBTCH"), Op::Equal, batch);
    if (!invoices)
        of.where(QStringLiteral("CODEPYMTYP"), Op::Equal, QStringLiteral("CA"));
    if (!m_header->browse(of, true))
        return false;
    while (m_header->fetch())
        entries.append(entry());
    return m_session->errors().count() == 0;
}

}
