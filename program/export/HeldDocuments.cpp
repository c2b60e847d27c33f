#include "program/export/HeldDocuments.h"

#include "platform/accounting/Criteria.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"

namespace ledgerexport {

using accounting::Criteria;
using accounting::Op;

HeldDocuments::HeldDocuments(accounting::xapiSession *session) : m_session(session)
{
}

HeldDocuments::~HeldDocuments()
{
    for (auto *view : {&m_lines, &m_header}) {
        if (*view)
            (*view)->close();
    }
}

bool HeldDocuments::open(bool invoices)
{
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

// The lines of one entry: their total, and a receipt's first line's document.
bool HeldDocuments::linesTotal(const QVariantList &entryKeys, const QString &amountField, Currency &total, QString *first)
{
    Criteria entry(QStringLiteral("CNTBTCH"), Op::Equal, entryKeys.at(0));
    entry.where(QStringLiteral("CNTITEM"), Op::Equal, entryKeys.at(1));
    if (!m_invoices)
        entry.where(QStringLiteral("CODEPAYM"), Op::Equal, entryKeys.at(2));
    if (!m_lines->browse(entry, true))
        return false;
    total = Currency();
    bool any = false;
    while (m_lines->fetch()) {
        if (!any && first && !m_invoices)
            *first = m_lines->value(QStringLiteral("IDINVC")).toString();
        any = true;
        total += m_lines->amount(amountField);
    }
    return m_session->errors().count() == 0;
}

bool HeldDocuments::find(const LedgerDocument &document, bool &found, QString *made)
{
    found = false;
    if (!open(document.invoice))
        return false;
    const bool applied = !document.invoice && !document.description.isEmpty();
    Criteria same;
    if (!document.customer.isEmpty())
        same.where(QStringLiteral("IDCUST"), Op::Equal, document.customer);
    if (document.invoice) {
        same.where(QStringLiteral("IDINVC"), Op::Equal, document.number)
            .where(QStringLiteral("TEXTTRX"), Op::Equal, document.type);
    } else if (applied) {
        same.where(QStringLiteral("DOCNBR"), Op::Equal, document.number)
            .where(QStringLiteral("TEXTRMIT"), Op::Equal, document.description)
            .where(QStringLiteral("RMITTYPE"), Op::Equal, document.type);
    } else {
        same.where(QStringLiteral("IDRMIT"), Op::Equal, document.number)
            .where(QStringLiteral("RMITTYPE"), Op::Equal, document.type);
    }
    // A number the ledger cannot hold is never there; the criteria would select nothing anyway.
    if (document.number.trimmed().isEmpty())
        return true;
    if (!m_header->browse(same, true))
        return false;
    // The candidates' keys are read first: their lines are read with a view of their own.
    QList<QVariantList> candidates;
    const QString dateField = document.invoice ? QStringLiteral("DATEINVC") : QStringLiteral("DATERMIT");
    while (m_header->fetch()) {
        if (m_header->value(dateField).toDate() != document.date)
            continue;
        if (!document.invoice && !applied && m_header->amount(QStringLiteral("AMTRMIT")) != document.amount)
            continue;
        QVariantList keys{m_header->value(QStringLiteral("CNTBTCH")), m_header->value(QStringLiteral("CNTITEM"))};
        if (!document.invoice)
            keys.append(m_header->value(QStringLiteral("CODEPYMTYP")));
        candidates.append(keys);
    }
    if (m_session->errors().count() > 0)
        return false;
    for (const QVariantList &keys : std::as_const(candidates)) {
        Currency lines;
        QString first;
        if (!linesTotal(keys, document.invoice ? QStringLiteral("AMTEXTN") : QStringLiteral("AMTPAYM"), lines, &first))
            return false;
        if ((document.invoice || applied) && lines != document.amount)
            continue;
        found = true;
        if (made)
            *made = first;
        return true;
    }
    return true;
}

}
